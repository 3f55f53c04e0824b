// The module is built with hidden symbols; only what these mark is exported.
// Data is declared with C linkage in vintrel.h and defined VINTREL_VISIBLE.
#pragma once

#define VINTREL_VISIBLE __attribute__((visibility("default")))
#define VINTREL_EXPORT extern "C" VINTREL_VISIBLE
