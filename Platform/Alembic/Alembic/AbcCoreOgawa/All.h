// The Ogawa back end: WriteArchive and ReadArchive.
#pragma once

#include "Alembic/AbcCoreOgawa/ReadWrite.h"
