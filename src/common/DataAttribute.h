// The text of one attribute of a data file's element. Every value of the
// game's data files is written as an attribute; a value written instead as a
// child element of the same name would read as absent without a word, so when
// the attribute is missing but such a child is there, the reader says so once
// per file and key (a warning naming both) and the caller keeps its default.
#pragma once

#include "xml/XML.h"

#include <string>

const std::u16string& dataAttribute(const Engine::cXML& element, const char* key, const char* file);

// Forgets which misplaced values were reported (tests).
void clearDataAttributeReports();
