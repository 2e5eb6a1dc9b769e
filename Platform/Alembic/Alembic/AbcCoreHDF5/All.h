// The HDF5 back end (not supported: its constructors refuse with "HDF5 Alembic archives are not supported").
#pragma once

#include "Alembic/AbcCoreHDF5/ReadWrite.h"
