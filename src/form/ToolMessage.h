// The tool's one message to its user. The tool is silent otherwise: a run whose answer cannot be
// written at all draws nothing, and without a word the user could only guess why.
#pragma once

#include <string>

// The message when the answer could not be written into `folder` (the tool's folder, with or
// without its trailing separator), as a front end shows it: Japanese, lines separated by LF.
std::u16string UnwritableFolderMessage(const std::u16string& folder);
