// The shipped data files below data/ read with the content tests' small XML
// tree, and the numbers of an attribute ("12 576", "0 0 72 72").
#pragma once

#include "support/BuildPaths.h"
#include "support/tools/ContentReaders.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace contenttest
{

inline std::filesystem::path shippedDataDir()
{
    return std::filesystem::path(zdtest::sourceDir()) / "data";
}

// A shipped file (below data/), parsed; throws when it is not well-formed.
inline std::unique_ptr<XmlNode> loadShipped(const std::string& name)
{
    return parseXml(readBytes(shippedDataDir() / name));
}

// The numbers of the attribute, in order; none without it.
inline std::vector<float> attributeNumbers(const XmlNode& node, const char* attribute)
{
    std::vector<float> out;
    const auto it = node.attributes.find(attribute);
    std::istringstream in(it != node.attributes.end() ? it->second : "");
    for (float value; in >> value;)
        out.push_back(value);
    return out;
}

} // namespace contenttest
