// Where the profile store meets the file manager: reading a profile file as a
// document and judging whether it is whole, replacing a file whole, setting a
// damaged file aside, and telling profile files apart by the ID their names
// begin with.
//
// A file counts as valid only when it holds an element and parses without an
// error. An empty file (or one holding nothing but the enciphered-file tag) is
// what an interrupted write leaves behind, so it counts as damaged, never as a
// profile without values.
#pragma once

#include "xml/XML.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine::profileFiles
{

enum class eState { missing, valid, damaged };

struct sDocument {
    eState state = eState::missing;
    // The deciphered content as read; kept for copies of the file.
    std::string bytes;
    // What could be parsed: the whole document of a valid file, whatever the
    // reader built before the error of a damaged one, null when nothing parsed.
    std::unique_ptr<cXML> root;
};

// Profile files are far smaller; a larger one is treated as damaged rather
// than read into memory.
inline constexpr size_t maxProfileFileSize = 32u * 1024u * 1024u;

bool exists(const std::string& path);

// Whether a read tells the debug sink why a file is damaged. A start reads a
// damaged index several times (the game asks which profile it names, the store
// loads it, the store looks at it again before replacing it): the load says
// it, the reads that only look stay quiet, so the log tells it once.
enum class eReport { logged, quiet };

// Reads the file through the file manager (which deciphers it). A parse error
// goes to the program-wide last-error text and, when logged, to the debug sink.
sDocument read(const std::string& path, eReport report = eReport::logged);
// Replaces the file with the text, enciphered, through a temporary file that
// is renamed over it only when complete. Throws cNarrowString when the text
// could not be written; the previous file is then kept.
void write(const std::string& path, const std::string& text);
// Keeps the content of a damaged file in path + "1.7" before anything replaces
// it. The first damaged version is kept: an existing copy is only replaced
// when it holds nothing but blanks. An empty damaged file has nothing worth
// keeping.
void keepDamagedCopy(const std::string& path, const std::string& bytes);
// Makes the resource cache forget a document read from the path.
void detach(const std::string& path);
// Detaches and removes a file of the per-user folder.
void remove(const std::string& path);
// The names (relative to the folder) of the files in a folder of the per-user
// root.
std::vector<std::string> list(const std::string& folder);
// When a file of the per-user root was last written, by its time on disk; the
// earliest time there is when that cannot be told.
std::filesystem::file_time_type writeTime(const std::string& path);

// Reads the ID a profile file's name begins with: at least 8 decimal digits
// that fit 32 bits, followed by something other than a digit. False for any
// other name.
bool idOfFileName(const std::string& name, uint32_t& id);
// True when the file name belongs to the ID text: the text followed by
// anything but a digit, so "12345678" never claims "123456789.xml".
bool isFileOfId(const std::string& name, const std::string& idText);

inline const std::string backupSuffix = ".backup";

// A value as it stands between the quotes of an attribute in a profile file,
// as UTF-8: the five predefined entities ("&" first, so inserted entities are
// not escaped again), tab, line feed and carriage return as character
// references (the reader would fold them into blanks), and every other
// character that no reader accepts raw as U+FFFD.
std::string attributeText(const std::u16string& value);

std::string lowerAscii(std::string text);
// The ID in decimal, zero-filled to at least 8 digits.
std::string idText(uint32_t id);
// The constant "profiles" of section "game", lower-cased and ending in "/";
// empty when there is no such constant.
std::string profilesFolder();
std::string indexPath();
// The value file of an ID.
std::string valuePath(uint32_t id);
// The file that records the name of the profile of an ID, so the profile can
// be listed again under its name when the index and its backup are both lost.
std::string namePath(uint32_t id);

} // namespace Engine::profileFiles
