// Everything of the Ogawa container layer.
#pragma once

#include "Alembic/Ogawa/IArchive.h"
#include "Alembic/Ogawa/IData.h"
#include "Alembic/Ogawa/IGroup.h"
#include "Alembic/Ogawa/IStreams.h"
#include "Alembic/Ogawa/OArchive.h"
