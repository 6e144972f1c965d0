#pragma once
// config.dat and config2.dat as one file: a hard or symbolic link from one name to
// the other. Each save would write its format over the other's, and a load would read
// one format as the other, so the pair is refused, never written, and the player told.

// Whether the current game folder's two settings names lead to one file (the same
// device and inode; the same volume and file id on Windows). False when either is
// missing.
bool SettingsFilesAreOneFile();
