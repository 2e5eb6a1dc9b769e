// The renderer API the Arnold bridges call: nodes of registered types with declared parameters, typed arrays with
// motion keys, messages, and the node-library record of plug-ins. This stand-in records every node, parameter and
// array so that tests and the headless host can read back what a bridge emitted (ai/AiHost.h).
#pragma once

#include "ai/AiArray.h"
#include "ai/AiMsg.h"
#include "ai/AiNode.h"
#include "ai/AiNodeLib.h"
#include "ai/AiTypes.h"
