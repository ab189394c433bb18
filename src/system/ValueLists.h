// Lists of numbers and words kept as text in the profile and in data files:
// wave factors, friend times, friend ids.
#pragma once

#include <string>
#include <vector>

// The text between its first and last non-space character is read as numbers
// one after another until the text ends or a word is no number; that word
// leaves a 0 at the end. A text of spaces only leaves out as it is.
void parseFloatVector(std::vector<float>& out, const std::u16string& text);
void parseULongVector(std::vector<unsigned long>& out, const std::u16string& text);
// The whitespace-separated words of the text.
void splitWideWords(std::vector<std::u16string>& out, const std::u16string& text);
std::vector<std::string> splitToUtf8Strings(const std::u16string& text);
// The pieces of a text between the separator, empty pieces dropped.
std::vector<std::string> splitDropEmpty(const std::string& text, char separator);
