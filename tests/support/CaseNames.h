#pragma once
// Test names for tables of cases: a case's description with every character that a test name
// cannot hold turned into '_'.
#include <cctype>
#include <string>

namespace testsupport {

inline std::string caseName(std::string description) {
    for (char& ch : description)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return description;
}

} // namespace testsupport
