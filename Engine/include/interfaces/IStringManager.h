// Translation of the texts the game shows. Code that shows a text passes its
// source-language form; the result is the translation that "sys/strings.xml"
// gives for exactly that text (case and spaces count), or the text itself.
// The manager reads one table and does not choose a language: the table that
// the file manager finds first wins, so a language pack in the data or
// per-user folder switches the language.
//
// With dumping on, texts without a translation come back prefixed with
// "!!!!!!!" and are listed at shutdown in "strdubp.xml", ready to translate.
#pragma once

#include "Singleton.h"

#include <string>

namespace Engine
{

class iStringManager : public cSingleton<iStringManager>
{
  public:
    ~iStringManager() override = default;

    // Returned by value: a result never changes under the caller when a later
    // call translates another text. Texts are never used as formats.
    virtual std::u16string translate(const std::u16string& text) = 0;
    virtual bool isDumpEnabled() const = 0;
    virtual void setDumpEnabled(bool enabled) = 0;
};

} // namespace Engine
