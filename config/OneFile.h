#pragma once
// config.dat and config2.dat as one file: a hard or symbolic link from one name to
// the other. Each save would write its format over the other's, and a load would read
// one format as the other, so the pair is refused, never written, and the player told.

// Whether the current game folder's two settings names lead to one file (the same
// device and inode; the same volume and file id on Windows). False when either is
// missing.
bool SettingsFilesAreOneFile();

class SettingsFile;

// Whether two settings files a save opened are one file, by the open files
// themselves: the check a save makes with both open and neither written, so a file
// the first open made through a dangling link of the second name is met too. When
// only one of them is open (Windows refuses a second unshared open of one file),
// the other's name is looked up against the open one.
bool AreOneFile(const SettingsFile& a, const SettingsFile& b);
