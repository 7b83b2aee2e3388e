#pragma once

#include "SignatureRun.h"

#include <string>
#include <vector>

// How a computed signature is written out: the hex and decimal line, the record's bytes, the JSON
// answer and a line per rejected field. The one-signature command and --batch share these.

/// "0x0201 513": the hexadecimal text as the window shows it and the unpadded decimal value.
std::string FormatSignatureLine(const SignatureResult& result);
/// The record's bytes as upper-case hex pairs separated by single blanks.
std::string FormatRecordBytes(const SignatureResult& result);
/// One JSON object on one line, without the line end.
std::string FormatJson(const SignatureResult& result);
/// The same object appended to `out`, as a batch writes its answers.
void AppendJson(std::string& out, const SignatureResult& result);
/// One line per rejected field, naming the text and the reset text that replaced it.
std::vector<std::string> DescribeResets(const SignatureResult& result);
