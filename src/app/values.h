#pragma once
// Script words as game values and back: arguments and field values converted by the reflected
// type, the comparisons of expectations, and values written out for people to read.
#include <cstdint>
#include <string>

#include "app/tokens.h"
#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl::app {

// A value for a reader: numbers in their shortest form, strings quoted, enumerations by item name,
// references by the name of what they refer to, bindings as "Target -> Op(arg)".
std::string showValue(const Value& v, const TypeDesc* type = nullptr);

// The element type of a list type.
TypeDesc elementType(const TypeDesc& list);

// A word converted to the type: bool (true/false/on/off), int, float, string, vector "x,y,z",
// colour "#RRGGBB[AA]" or "r,g,b[,a]", enumeration item (or its number), reference: `none`, an
// asset by name, `template:NAME`, or a TARGET. Throws ScriptError naming `what` when it does not fit.
Value valueFromToken(Engine& e, const TypeDesc& type, const Token& tok, const std::string& what);

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };
CmpOp parseOp(const Token& tok);  // throws UsageError
const char* opText(CmpOp op);
// Numbers compare within 0.0001.
bool compareNumbers(double actual, CmpOp op, double expected);
// Whole numbers compare exactly.
bool compareWhole(std::int64_t actual, CmpOp op, std::int64_t expected);
// A value (of the given type) against the expected word: numbers as numbers, quoted strings exactly,
// `none` for a missing reference, true/false or on/off for flags, enumeration items by name.
// Throws UsageError when the two cannot be compared (a malformed condition, never a matter of waiting).
bool compareToToken(const Value& actual, const TypeDesc& type, CmpOp op, const Token& expected);

}  // namespace rl::app
