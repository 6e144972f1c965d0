#pragma once
// Display names of Windows virtual-key codes, Shift-JIS, indexed by the code itself. One
// table in Japanese (the default) and one in English; GetName answers in the language in
// use, which the program sets once it has chosen its language.

#include <cstdint>
#include <vector>

#include "language/Language.h"

class CKeyCode2Str {
  public:
    // One run of consecutive codes: fill with "?" up to `firstCode`, append the
    // names, then check that the table reached `checkpoint` entries.
    struct Block {
        int firstCode;
        const char* const* names;
        int nameCount;
        int checkpoint;
        const char* checkpointLine;
    };

    static constexpr int kEntryCount = 166; // codes 0x00 to 0xA5

    CKeyCode2Str();
    // Builds from other blocks: only for proving the checkpoints.
    CKeyCode2Str(const Block* blocks, int blockCount);
    ~CKeyCode2Str();
    CKeyCode2Str(const CKeyCode2Str&) = delete;
    CKeyCode2Str& operator=(const CKeyCode2Str&) = delete;

    // Only the low 8 bits of a caller's code count; never null.
    const char* GetName(std::uint8_t code) const;
    const char* GetName(std::uint8_t code, Language language) const;
    // False for the codes that get the filler or the failure name: keys the table cannot
    // name, which a window may name some other way.
    bool HasName(std::uint8_t code) const;
    int GetCount() const { return static_cast<int>(m_names.size()); }

    void UseLanguage(Language language) { m_language = language; }
    Language GetLanguage() const { return m_language; }

  private:
    static void Build(std::vector<char*>& names, const Block* blocks, int blockCount);
    static void FillTo(std::vector<char*>& names, int count);
    static void Append(std::vector<char*>& names, const char* name);

    std::vector<char*> m_names;
    // The same codes in English; empty in a table built from other blocks.
    std::vector<char*> m_englishNames;
    Language m_language = Language::Japanese;
};

// The program's one table, the first of the settings window's static objects.
extern CKeyCode2Str g_keyNames;
