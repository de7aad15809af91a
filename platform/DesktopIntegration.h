#pragma once
#include <string>

#include "port/os/SpecialFolders.h"

// Extras the scripts can give the player: a desktop wallpaper, a screen saver
// and copies of files into the player's own folders. Names are relative to
// the executable's folder. Failures are silent for the player: the text log
// says what the desktop could not do, the game log has no row for it. Only a
// Windows program named as a screen saver is refused with a Warning row.

// Sets the wallpaper to name + a suffix chosen by the screen's size.
void SetSystemWallpaper(const std::string& name);
// Sets the wallpaper to one of four images chosen by the screen's size.
void SetSystemWallpaper(const std::string& for1024, const std::string& forSmaller,
                        const std::string& forLarger, const std::string& forWide);
// Saves one of two images (4:3 screens, others) as a BMP file in the player's
// Documents folder, or else the save folder, and makes it the wallpaper;
// false when neither image exists or the image cannot be read, saved or set.
bool SetSystemWallpaper(const std::string& for4to3, const std::string& forOther);
void SetSystemScreenSaver(const std::string& name);
void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& targetName);
void SaveResourceIntoMyMusicFolder(const std::string& source, const std::string& targetName);
void SaveResourceIntoMyPicturesFolder(const std::string& source, const std::string& targetName);

// The executable's folder, ending in a separator.
std::string GetModuleFolder();
// Copies the executable folder + source over folder + targetName; the folder
// is not created. False when the copy was refused or failed.
bool CopyResourceToSpecialFolder(const std::string& source, const std::string& targetName,
                                 port::os::SpecialFolder kind);

