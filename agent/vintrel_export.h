// The module is built with hidden symbols; only what this marks is exported.
#pragma once

#define VINTREL_EXPORT extern "C" __attribute__((visibility("default")))
