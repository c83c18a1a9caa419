#pragma once

// The start-up step shared by the designer, batch runs and tests: reads the stored language
// (default English), loads its file, then reads the paper catalogue, whose captions are language
// strings.
void LoadStartupSettings();
