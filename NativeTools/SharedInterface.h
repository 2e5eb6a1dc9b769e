// Marks an interface whose objects cross library boundaries (renderer bridges, exporters built separately): its
// type information is visible outside the library that defines it, so a run-time cast made in another library
// finds the interface among the bases of an object this library made.
#pragma once

#define ZANTIV_SHARED_INTERFACE __attribute__((visibility("default")))
