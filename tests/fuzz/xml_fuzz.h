// One fuzzing step for the XML reader: load any bytes as a document (text or binary
// form), write the tree out, and read that back. Shared by the mutation test and
// by the libFuzzer program that xml_fuzz.sh builds with clang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when the step held; otherwise what went wrong, with the written text.
std::string xmlFuzzOneInput(const uint8_t* data, size_t size);
