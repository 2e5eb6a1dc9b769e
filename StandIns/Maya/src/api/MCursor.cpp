// The predefined cursors.
#include <maya/MCursor.h>

const MCursor MCursor::defaultCursor(0);
const MCursor MCursor::crossHairCursor(1);
const MCursor MCursor::editCursor(2);
const MCursor MCursor::pencilCursor(3);
const MCursor MCursor::handCursor(4);
const MCursor MCursor::doubleCrossHairCursor(5);
