// SHA-256 of a byte string as 64 lower-case hex digits, for checking shipped words
// against a list of hashed terms without keeping the terms themselves in the tree.
#pragma once

#include <string>

std::string Sha256Hex(const std::string& bytes);
