#pragma once

#include <pf/Bundle.h>
#include <string_view>

// This library's bundle, where its own interface files are.
pf::Bundle& shellBundle();

// The bundle to load one of this library's interface files from: the application's main bundle
// when it supplies its own, else this library's.
pf::Bundle& interfaceBundle(std::string_view name);
