#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// Folders of the program. The application folder holds System/ (languages, the catalogue,
// pictures) and Templates/. Paths inside it are stored in design files as "$" + the rest, so
// that a design keeps working when the program moves; a rest written on Windows with "\"
// resolves here too.

// The folder of the running program file, ending in "/".
QString ApplicationFolder();
// Tests and the build tree point the program at another application folder; empty restores it.
void OverrideApplicationFolder(const QString &folder);
// The user's own data folder of the program (what the user adds to it: the own paper products),
// ending in "/"; it need not exist yet.
QString UserDataFolder();

// Appends the folder separator unless the path is empty or already ends in "/", "\" or ":";
// a lone drive letter becomes a drive root.
QString NormalizeFolder(const QString &path);
// Removes one final separator, except from a root ("/", or a drive root such as "C:\").
QString StripFolderSlash(const QString &path);

// "$" + the rest, with "\" between folders (readable by the Windows version too), for a path
// inside the application folder (compared ignoring letter case); any other path unchanged.
QString ToAppRelativePath(const QString &path);
// The full path of a "$" form; any other path unchanged.
QString FromAppRelativePath(const QString &path);
// A stored path with Windows separators, made usable here ("\" becomes "/").
QString NativeSeparators(const QString &path);
// A path that names a drive or a network share of a Windows machine ("C:\...", "\\server\...").
bool IsWindowsAbsolutePath(const QString &path);
// The file a path stored in a design means. The "$" form is inside the application folder, "\"
// separates folders as well (designs come from Windows), and a relative path counts from the
// design's folder: what goes with the design is found wherever the program was started from. A
// Windows absolute path, which means nothing here, is returned as it is.
QString ResolveDesignPath(const QString &stored, const QString &designFile);

// The program's title, "Paper Tessara".
QString ApplicationTitle();

// Sizes and centres a picture inside a container, 10 pixels clear of each edge: the result is the
// picture box's rectangle in the container's coordinates. Enlarges as well as reduces.
QRect FitPictureInBox(QSize picture, QSize container);
