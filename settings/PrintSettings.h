#pragma once

#include <QString>

// The printing windows' choices kept between openings (section "Printing" of the settings branch).

// How many times pack printing prints its sheet (1 until the user chose).
int PackPrintCopies();
void SavePackPrintCopies(int copies);

// The folder the last PDF file was printed into, where the next one is proposed; empty until then.
QString PrintFileFolder();
void SavePrintFileFolder(const QString &folder);
