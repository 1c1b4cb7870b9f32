// A seam for tests of the re-emission's Escape handling: the hook, when set, is called right
// before every Escape poll of S_EntAll and S_EntAllp, so a test can count the polls and press
// the key (platform::SetEscapeOverride) after a chosen number of them. Nothing in the product
// sets it.
#pragma once

using ReemitPollHook = void (*)();
void SetReemitPollHook(ReemitPollHook hook);
