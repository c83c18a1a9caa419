#pragma once

#include <QString>
#include <QStringList>

// The designer's start-up and shut-down around the message loop.
struct TStartupOptions {
    // Pattern files to open, in order, whatever their extension.
    QStringList files;
    // How long the splash window stays; 0 shows none.
    int splashMilliseconds = 4000;
    // A picture of the main window is written here a moment after it shows, and the program ends
    // (for documentation; empty: the program runs as usual).
    QString screenshotFile;
    // Message boxes and file dialogs on screen (a test answers them itself).
    bool onScreenDialogs = true;
};

// The splash wait of the environment variable TESSARA_SPLASH_MS, or 4000 milliseconds.
int SplashMillisecondsFromEnvironment();

// Runs the designer in the application object that exists: message boxes and file dialogs on screen,
// the main window (which loads the language and the catalogue), the splash, the message loop, and at
// the end the patterns still open are freed. Returns the loop's exit code.
int RunDesigner(const TStartupOptions &options);
