#pragma once
// What the settings window writes at close, field by field, onto the files as they are
// then. The window stays open for minutes while the game or quorvel-cfg may change the
// files; its close must keep their changes and still give the player what they did:
// - a field the player acted on (CFieldSet) takes the window's value, whatever the
//   files hold now;
// - any other field keeps the files' value, except where the window shows a value it
//   only normalised (a screenshot format the list has no entry for, shown as the
//   first) and nobody changed the field since the window loaded it: then the window's
//   value, as a close without anyone else has always written it;
// - a file that does not load now (missing, short, another version) is no value at
//   all: its part of the record is what the window shows.
// Bits no field covers (the game's own flag bits, the extra words) stay the files'.
// Portable, and plain: it never touches the disk (CSettingsSession reads and writes).

#include "config/ConfigData.h"
#include "config/FieldSet.h"

class CChangeMerge {
  public:
    // `loaded`: the record as the window loaded it at start; `shown`: the window's record
    // at close; `acted`: the fields the player acted on. All three are kept by reference.
    CChangeMerge(const CConfigData& loaded, const CConfigData& shown, const CFieldSet& acted)
        : m_loaded(loaded), m_shown(shown), m_acted(acted) {}

    // `files`: both files as read at close, ConfigLoaded and Config2Loaded saying which
    // loaded; gets the record to write.
    void Onto(CConfigData& files) const;

  private:
    template <typename Value> Value Merged(bool acted, Value loaded, Value shown, Value now) const {
        return acted || now == loaded ? shown : now;
    }

    const CConfigData& m_loaded;
    const CConfigData& m_shown;
    const CFieldSet& m_acted;
};
