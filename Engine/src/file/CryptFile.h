// The enciphered-file layer. A file that begins with the tag "SECF" holds its
// content mixed with a fixed 4-byte key by XOR, content byte i with key byte
// i mod 4; any other file passes through unchanged. Writing to an empty file
// enciphers it; a plain file that already has content stays plain. This is
// obfuscation against casual editing of saves, not protection.
//
// Positions are those of the wrapped file, tag included. Data moves in large
// blocks rather than byte by byte; the bytes on disk are the same either way.
#pragma once

#include "interfaces/IFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class cCryptFile : public iFile
{
  public:
    // Takes ownership of the wrapped file, which may be null (every operation
    // then does nothing).
    explicit cCryptFile(std::unique_ptr<iFile> file);
    ~cCryptFile() override;

    int getSize() override;
    int seek(int offset, int origin) override;
    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    void close() override;
    bool isEncrypted() override;
    int getPosition() override;

  private:
    enum class eLayout { unknown, empty, plain, enciphered };

    // Learned from the file once: nothing but this object writes through the
    // wrapped file, so the answer only changes when this object enciphers an
    // empty file.
    eLayout layout();
    int readFully(uint8_t* buffer, int count);

    std::unique_ptr<iFile> m_file;
    eLayout m_layout = eLayout::unknown;
    std::vector<uint8_t> m_scratch;
};

} // namespace Engine
