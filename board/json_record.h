#pragma once
// The record conversion lives in the engine; this name stays for the board's records.
#include "engine/json_record.h"
