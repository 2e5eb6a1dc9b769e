// The archive factory: opens archives for reading whatever their back end.
#pragma once

#include "Alembic/AbcCoreFactory/IFactory.h"
