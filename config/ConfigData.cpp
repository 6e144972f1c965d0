/*
 * Keeps the game's settings record in memory and moves it to and from config.dat and config2.dat.
 * Loading clears the record, reads each file through SettingsFile, then fills defaults into
 * whichever part failed; ConfigLoaded and Config2Loaded record success. Saving builds each file's
 * full byte image first and writes it in one call. The flag words hold packed fields. Every named
 * getter and setter goes through GetBits and Write with a FlagBits descriptor of word, shift and
 * mask, turning the caller's value into the stored bits on the way.
 */
#include "config/ConfigData.h"

#include <cstring>

#include "config/SettingsFile.h"

namespace {

// The first word config2.dat must hold; any other value makes LoadConfig2 and LoadImages treat the
// file as not loaded.
constexpr std::uint32_t kConfig2Version = 995;
// The game never reads the trailing word back either; zero is as good as any.
constexpr std::uint32_t kConfig2Trailer = 0;

constexpr std::uint32_t kDefaultKeys[CConfigData::kKeyCount] = {
    0x26, 0x57, // up: VK_UP, W
    0x28, 0x53, // down: VK_DOWN, S
    0x25, 0x41, // left: VK_LEFT, A
    0x27, 0x44, // right: VK_RIGHT, D
    0x31, 0x5A, // A: 1, Z
    0x32, 0x58, // B: 2, X
    0x33, 0x43, // C: 3, C
    0x34, 0x56, // D: 4, V
};
constexpr std::int32_t kDefaultPlayers[CConfigData::kPlayerCount] = {0, 1, 0, 1, 2, 3, 4, 5};

// Bit reduces a field to its low bit. OneIfNonzero and OneIfZero turn any integer into a stored 0
// or 1; the second serves fields stored inverted.
std::int32_t Bit(std::uint32_t value) {
    return static_cast<std::int32_t>(value & 1u);
}
std::uint32_t OneIfNonzero(std::int32_t value) {
    return value != 0 ? 1u : 0u;
}
std::uint32_t OneIfZero(std::int32_t value) {
    return value == 0 ? 1u : 0u;
}

} // namespace

void CConfigData::Clear() {
    ConfigLoaded = 0;
    Config2Loaded = 0;
    for (std::uint32_t& key : KeyAssign)
        key = 0;
    for (std::int32_t& button : PadButtonAssign)
        button = 0;
    for (std::int32_t& player : PlayerAssign)
        player = 0;
    flags1 = flags2 = extra1 = extra2 = extra3 = 0;
}

std::uint32_t CConfigData::GetBits(FlagBits field) const {
    // Word 1 selects flags1, and any other word selects flags2. Example: shift 4 and mask 3 on a
    // word holding 0x30 give 3.
    const std::uint32_t word = field.word == 1 ? flags1 : flags2;
    return (word >> field.shift) & field.mask;
}

void CConfigData::SetBits(FlagBits field, std::uint32_t value) {
    Write(field, value);
}

void CConfigData::Write(FlagBits field, std::uint32_t value) {
    std::uint32_t& word = field.word == 1 ? flags1 : flags2;
    // The field's bits are cleared before the new ones are or'd in, and the value is masked first,
    // so an oversized value cannot reach neighbouring fields. Example: mask 3, shift 4 and value 6
    // store 2 in bits 4 and 5.
    word = (word & ~(field.mask << field.shift)) | ((value & field.mask) << field.shift);
}

// ---- loading and saving -------------------------------------------------------

void CConfigData::LoadAll() {
    Clear(); // a second load gives what the first would have
    ConfigLoaded = LoadConfig();
    Config2Loaded = LoadConfig2();
    // Defaults come last and only for parts whose load returned 0, so values from a file that
    // loaded are never overwritten.
    DefaultWhatFailedToLoad();
}

void CConfigData::DefaultWhatFailedToLoad() {
    if (ConfigLoaded == 0) {
        SetDefaultKeys();
        SetDefaultPads();
        SetDefaultPlayers();
    }
    if (Config2Loaded == 0)
        SetDefaultFlags();
}

std::int32_t CConfigData::LoadConfig() {
    SettingsFile file("config.dat", SettingsFile::Mode::Read);
    return LoadConfig(file);
}

std::int32_t CConfigData::LoadConfig(SettingsFile& file) {
    if (!file.IsOpen())
        return 0;
    // The three blocks are read in file order, and a file shorter than all three makes the load
    // fail. Blocks read before the gap stay in the record until, through LoadAll,
    // DefaultWhatFailedToLoad replaces them.
    if (!file.ReadExactly(KeyAssign, sizeof KeyAssign) ||
        !file.ReadExactly(PadButtonAssign, sizeof PadButtonAssign) ||
        !file.ReadExactly(PlayerAssign, sizeof PlayerAssign))
        return 0;
    return 1;
}

std::int32_t CConfigData::LoadConfig2() {
    SettingsFile file("config2.dat", SettingsFile::Mode::Read);
    return LoadConfig2(file);
}

std::int32_t CConfigData::LoadConfig2(SettingsFile& file) {
    if (!file.IsOpen())
        return 0;
    std::uint32_t version = 0;
    // A missing or wrong version word fails before any field of the record is touched.
    if (!file.ReadExactly(&version, sizeof version) || version != kConfig2Version)
        return 0;
    // The settings block goes straight into the record, so a file that ends
    // inside it leaves the words it did hold; the defaults cover the named fields.
    static_assert(sizeof(std::uint32_t) * 5 == 20, "settings block is five words");
    std::uint32_t block[5] = {flags1, flags2, extra1, extra2, extra3};
    bool blockRead = file.ReadExactly(block, sizeof block);
    // A short read may still have moved whole words; keep what arrived.
    flags1 = block[0];
    flags2 = block[1];
    extra1 = block[2];
    extra2 = block[3];
    extra3 = block[4];
    if (!blockRead)
        return 0;
    // The trailing word must be present for the load to count, but its value is not checked.
    std::uint32_t trailer = 0;
    if (!file.ReadExactly(&trailer, sizeof trailer))
        return 0;
    return 1;
}

std::int32_t CConfigData::SaveConfig() const {
    SettingsFile file("config.dat", SettingsFile::Mode::Write);
    return SaveConfig(file);
}

std::int32_t CConfigData::SaveConfig2() const {
    SettingsFile file("config2.dat", SettingsFile::Mode::Write);
    return SaveConfig2(file);
}

void CConfigData::ConfigImage(unsigned char (&bytes)[kConfigLength]) const {
    static_assert(sizeof KeyAssign + sizeof PadButtonAssign + sizeof PlayerAssign == kConfigLength,
                  "config.dat is the three blocks");
    // The bytes are laid out exactly as LoadConfig reads them: keys, pad buttons, players, with
    // nothing between.
    std::memcpy(bytes, KeyAssign, sizeof KeyAssign);
    std::memcpy(bytes + sizeof KeyAssign, PadButtonAssign, sizeof PadButtonAssign);
    std::memcpy(bytes + sizeof KeyAssign + sizeof PadButtonAssign, PlayerAssign,
                sizeof PlayerAssign);
}

void CConfigData::Config2Image(unsigned char (&bytes)[kConfig2Length]) const {
    // The version comes first and the trailer last, around the five record words, matching what
    // LoadConfig2 reads back.
    const std::uint32_t words[7] = {kConfig2Version, flags1, flags2,         extra1,
                                    extra2,          extra3, kConfig2Trailer};
    static_assert(sizeof words == kConfig2Length, "config2.dat is seven words");
    std::memcpy(bytes, words, sizeof words);
}

void CConfigData::LoadImages(const unsigned char (&config)[kConfigLength],
                             const unsigned char (&config2)[kConfig2Length]) {
    std::memcpy(KeyAssign, config, sizeof KeyAssign);
    std::memcpy(PadButtonAssign, config + sizeof KeyAssign, sizeof PadButtonAssign);
    std::memcpy(PlayerAssign, config + sizeof KeyAssign + sizeof PadButtonAssign,
                sizeof PlayerAssign);
    // config.dat's image always counts as loaded. config2.dat's counts only with the right version
    // word; otherwise the flag and extra words keep their previous values and Config2Loaded
    // becomes 0.
    ConfigLoaded = 1;
    std::uint32_t words[7];
    std::memcpy(words, config2, sizeof words);
    Config2Loaded = words[0] == kConfig2Version ? 1 : 0;
    if (Config2Loaded) {
        flags1 = words[1];
        flags2 = words[2];
        extra1 = words[3];
        extra2 = words[4];
        extra3 = words[5];
    }
}

std::int32_t CConfigData::SaveConfig(SettingsFile& file) const {
    if (!file.IsOpen())
        return 0;
    // One write for the whole file: a run killed in the middle leaves the file as it
    // was or wholly new, never new keys beside old pad buttons.
    unsigned char bytes[kConfigLength];
    ConfigImage(bytes);
    // Returns 1 only when the single write and Finish both succeed. A file that failed to open
    // returns 0 without writing.
    return file.WriteExactly(bytes, sizeof bytes) && file.Finish() ? 1 : 0;
}

std::int32_t CConfigData::SaveConfig2(SettingsFile& file) const {
    if (!file.IsOpen())
        return 0;
    // One write for the whole file, as SaveConfig does.
    unsigned char bytes[kConfig2Length];
    Config2Image(bytes);
    return file.WriteExactly(bytes, sizeof bytes) && file.Finish() ? 1 : 0;
}

// ---- defaults -------------------------------------------------------------------

void CConfigData::SetDefaultKeys() {
    for (int i = 0; i < kKeyCount; ++i)
        KeyAssign[i] = kDefaultKeys[i];
}

void CConfigData::SetDefaultPads() {
    // Entries 0 to 5 get 0, entries 6 to 11 get 1, and so on: each run of six entries shares one
    // value.
    for (int i = 0; i < kPadEntryCount; ++i)
        PadButtonAssign[i] = i / 6; // game button b is pad button b on every pad
}

void CConfigData::SetDefaultPlayers() {
    for (int i = 0; i < kPlayerCount; ++i)
        PlayerAssign[i] = kDefaultPlayers[i];
}

void CConfigData::SetDefaultFlags() {
    // Only named fields are set, each through its setter. Bits that no setter covers keep what the
    // record held: zero after Clear in LoadAll, or whatever a partial read of config2.dat left.
    SetSmallScreen(0);
    SetFullScreen(0);
    SetTextureFormat(25); // D3DFMT_A1R5G5B5
    SetDeviceType(1);     // hardware device
    SetOption6(0);
    SetNoAlphaTest(0);
    SetDebugMode(0);
    SetShowSearchResults(1);
    SetPlayOpening(0);
    SetNumberSetting(60);
    SetSettingA(2);
    SetSettingB(2);
    SetSettingC(4);
    SetPointLimitBreak(0);
    SetUseDirectInput(1);
    SetUseDirectSound(1);
    SetUseDirectShow(1);
    SetLogOutput(1);
    SetIgnoreErrors(0);
    SetScreenshotFormat(0);
    SetLogInfo(0);
    SetLogDebug(0);
    SetLogWarning(0);
}

// ---- flags1 ---------------------------------------------------------------------

std::int32_t CConfigData::GetSmallScreen() const {
    return Bit(GetBits(kSmallScreenBits));
}
void CConfigData::SetSmallScreen(std::int32_t on) {
    Write(kSmallScreenBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetFullScreen() const {
    return Bit(GetBits(kFullScreenBits));
}
void CConfigData::SetFullScreen(std::int32_t on) {
    Write(kFullScreenBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetNoAlphaTest() const {
    return Bit(GetBits(kNoAlphaTestBits));
}
void CConfigData::SetNoAlphaTest(std::int32_t on) {
    Write(kNoAlphaTestBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetDebugMode() const {
    return Bit(GetBits(kDebugModeBits));
}
void CConfigData::SetDebugMode(std::int32_t on) {
    Write(kDebugModeBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetShowSearchResults() const {
    return Bit(GetBits(kShowSearchResultsBits));
}
void CConfigData::SetShowSearchResults(std::int32_t on) {
    Write(kShowSearchResultsBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetPlayOpening() const {
    return Bit(GetBits(kPlayOpeningBits));
}
void CConfigData::SetPlayOpening(std::int32_t on) {
    Write(kPlayOpeningBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetPointLimitBreak() const {
    return Bit(GetBits(kPointLimitBreakBits));
}
void CConfigData::SetPointLimitBreak(std::int32_t on) {
    Write(kPointLimitBreakBits, OneIfNonzero(on));
}

// These fields store a 'do not use' bit, so the getters invert it and a stored 1 reads as 0. The
// setters store 1 only for 0, so any nonzero value means the component is allowed.
std::int32_t CConfigData::GetUseDirectInput() const {
    return 1 - Bit(GetBits(kNoDirectInputBits));
}
void CConfigData::SetUseDirectInput(std::int32_t use) {
    Write(kNoDirectInputBits, OneIfZero(use));
}
std::int32_t CConfigData::GetUseDirectSound() const {
    return 1 - Bit(GetBits(kNoDirectSoundBits));
}
void CConfigData::SetUseDirectSound(std::int32_t use) {
    Write(kNoDirectSoundBits, OneIfZero(use));
}
std::int32_t CConfigData::GetUseDirectShow() const {
    return 1 - Bit(GetBits(kNoDirectShowBits));
}
void CConfigData::SetUseDirectShow(std::int32_t use) {
    Write(kNoDirectShowBits, OneIfZero(use));
}

std::int32_t CConfigData::GetLogOutput() const {
    return Bit(GetBits(kLogOutputBits));
}
void CConfigData::SetLogOutput(std::int32_t on) {
    Write(kLogOutputBits, OneIfNonzero(on));
}

void CConfigData::SetTextureFormat(std::int32_t d3dFormat) {
    // The Direct3D code maps to a stored index: 25 stores 0, 26 stores 1, 29 stores 2 and 21
    // stores 3. Any other code returns without writing.
    switch (d3dFormat) {
    case 21:
        Write(kTextureFormatBits, 3);
        break; // D3DFMT_A8R8G8B8
    case 25:
        Write(kTextureFormatBits, 0);
        break; // D3DFMT_A1R5G5B5
    case 26:
        Write(kTextureFormatBits, 1);
        break; // D3DFMT_A4R4G4B4
    case 29:
        Write(kTextureFormatBits, 2);
        break; // D3DFMT_A8R3G3B2
    default:
        break; // unknown formats keep the field
    }
}

// The field stores the code minus one, so 1 stores 0 and 3 stores 2.
void CConfigData::SetDeviceType(std::int32_t d3dDeviceType) {
    // D3DDEVTYPE_HAL, _REF, _SW; anything else keeps the field.
    if (d3dDeviceType >= 1 && d3dDeviceType <= 3)
        Write(kDeviceTypeBits, static_cast<std::uint32_t>(d3dDeviceType - 1));
}

void CConfigData::SetOption6(std::int32_t on) {
    Write(kOption6Bits, OneIfNonzero(on));
}

void CConfigData::SetNumberSetting(std::uint32_t value) {
    // The comparisons are unsigned: 15 stores 0, 60 stores 60 and 150 stores 99, while 20 and 99
    // themselves are kept.
    std::uint32_t stored = value < 20 ? 0 : (value > 99 ? 99 : value);
    Write(kNumberSettingBits, stored);
}

void CConfigData::SetSettingA(std::int32_t value) {
    // The value minus one is computed in unsigned arithmetic and then masked by Write, so 1 stores
    // 0 and 4 stores 3. 0 wraps to 0xFFFFFFFF and stores every bit of the mask.
    Write(kSettingABits, static_cast<std::uint32_t>(value) - 1u);
}
void CConfigData::SetSettingB(std::int32_t value) {
    // There is no range check here: Write keeps only the bits under the field's mask.
    Write(kSettingBBits, static_cast<std::uint32_t>(value));
}
void CConfigData::SetSettingC(std::int32_t value) {
    Write(kSettingCBits, static_cast<std::uint32_t>(value));
}

// ---- flags2 ---------------------------------------------------------------------

std::int32_t CConfigData::GetIgnoreErrors() const {
    return Bit(GetBits(kIgnoreErrorsBits));
}
void CConfigData::SetIgnoreErrors(std::int32_t on) {
    Write(kIgnoreErrorsBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetScreenshotFormat() const {
    return static_cast<std::int32_t>(GetBits(kScreenshotFormatBits));
}
void CConfigData::SetScreenshotFormat(std::int32_t format) {
    // Any number is stored as is, masked by the field, with no mapping; the getter returns the raw
    // field.
    Write(kScreenshotFormatBits, static_cast<std::uint32_t>(format));
}
std::int32_t CConfigData::GetLogInfo() const {
    return Bit(GetBits(kLogInfoBits));
}
void CConfigData::SetLogInfo(std::int32_t on) {
    Write(kLogInfoBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetLogWarning() const {
    return Bit(GetBits(kLogWarningBits));
}
void CConfigData::SetLogWarning(std::int32_t on) {
    Write(kLogWarningBits, OneIfNonzero(on));
}
std::int32_t CConfigData::GetLogDebug() const {
    return Bit(GetBits(kLogDebugBits));
}
void CConfigData::SetLogDebug(std::int32_t on) {
    Write(kLogDebugBits, OneIfNonzero(on));
}
