#pragma once

#include <pf/Image.h>
#include <pf/Ref.h>
#include <string_view>

// An image of the library's own resources, found by name once and then known by it.
pf::Ref<pf::Image> libraryImage(std::string_view name);
