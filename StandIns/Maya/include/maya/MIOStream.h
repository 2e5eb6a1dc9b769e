// The standard streams that plug-in code reaches through this header (cout, cerr, endl, ...), with the std names
// brought in as older plug-in code expects.
#pragma once

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

using std::cerr;
using std::cin;
using std::cout;
using std::endl;
using std::flush;
using std::ios;
using std::istream;
using std::ostream;
