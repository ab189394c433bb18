// Stored lists of user ids: uids joined by commas.
#pragma once

#include <string>
#include <vector>

// The pieces of text between commas, in order, empty pieces left out; an
// empty text gives an empty list.
std::vector<std::string> splitIdList(const std::string& text);
