// Fuzzing steps for the XML reader: read bytes into a document, ask the
// document for typed values the way the game does, write the tree out and
// read that back. Shared by the mutation tests of tests/xml and by the XML
// fuzz targets (targets/XmlTextTarget.cpp, targets/XmlBinaryTarget.cpp).
// Each step gives an empty text when every promise held; otherwise what went
// wrong, with the written text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Loads the bytes as a file's content: the binary form when the first byte is
// ">", XML text otherwise.
std::string xmlFuzzOneInput(const uint8_t* data, size_t size);
// The text reader alone: the bytes are XML text whatever they begin with.
std::string xmlTextFuzzStep(const uint8_t* data, size_t size);
// The binary reader alone.
std::string xmlBinaryFuzzStep(const uint8_t* data, size_t size);
