#pragma once
// The settings record: everything config.dat and config2.dat hold, shared with the
// game byte for byte, plus the results of the start-up load, and the reading and
// writing of those bytes. Plain data: it never touches the disk by itself, and who
// reads and writes the files, under the game folder's lock, is the session's
// business (CSettingsSession, CWindowSession). Portable: no window system here.

#include <cstddef>
#include <cstdint>

class SettingsFile;

class CConfigData {
  public:
    static constexpr int kKeyCount = 16;      // entry = action x 2 + keyboard
    static constexpr int kPadEntryCount = 24; // entry = game button x 6 + pad
    static constexpr int kPlayerCount = 8;    // keyboard 1, keyboard 2, pads 1 to 6

    // The formats' lengths in bytes: what a save writes from offset 0.
    static constexpr std::size_t kConfigLength = 192;
    static constexpr std::size_t kConfig2Length = 28;

    // Where each flag field lies in the settings block: the game's format. Word 1 is
    // flags1, word 2 flags2; `mask` is the field's width before shifting.
    struct FlagBits {
        int word;
        int shift;
        std::uint32_t mask;
    };
    static constexpr FlagBits kSmallScreenBits{1, 0, 1};
    static constexpr FlagBits kFullScreenBits{1, 1, 1};
    static constexpr FlagBits kTextureFormatBits{1, 2, 3};
    static constexpr FlagBits kDeviceTypeBits{1, 4, 3};
    static constexpr FlagBits kOption6Bits{1, 6, 1};
    static constexpr FlagBits kNoAlphaTestBits{1, 7, 1};
    static constexpr FlagBits kDebugModeBits{1, 8, 1};
    static constexpr FlagBits kShowSearchResultsBits{1, 9, 1};
    static constexpr FlagBits kPlayOpeningBits{1, 10, 1};
    static constexpr FlagBits kNumberSettingBits{1, 11, 0x7F};
    static constexpr FlagBits kSettingABits{1, 18, 3};
    static constexpr FlagBits kSettingBBits{1, 20, 7};
    static constexpr FlagBits kSettingCBits{1, 23, 7};
    static constexpr FlagBits kPointLimitBreakBits{1, 26, 1};
    static constexpr FlagBits kNoDirectInputBits{1, 28, 1};
    static constexpr FlagBits kNoDirectSoundBits{1, 29, 1};
    static constexpr FlagBits kNoDirectShowBits{1, 30, 1};
    static constexpr FlagBits kLogOutputBits{1, 31, 1};
    static constexpr FlagBits kIgnoreErrorsBits{2, 0, 1};
    static constexpr FlagBits kScreenshotFormatBits{2, 1, 3};
    static constexpr FlagBits kLogInfoBits{2, 3, 1};
    static constexpr FlagBits kLogDebugBits{2, 4, 1};
    static constexpr FlagBits kLogWarningBits{2, 5, 1};
    // Bits no accessor touches: the game's own, passed through.
    static constexpr std::uint32_t kFlags1PassThrough = 1u << 27;
    static constexpr std::uint32_t kFlags2PassThrough = 0xFFFFFFC0u;

    // Every field above, the ones only the defaults set included: what a save of the
    // window's changes compares field by field.
    static constexpr FlagBits kFlagFields[] = {
        kSmallScreenBits,  kFullScreenBits,      kTextureFormatBits, kDeviceTypeBits,
        kOption6Bits,      kNoAlphaTestBits,     kDebugModeBits,     kShowSearchResultsBits,
        kPlayOpeningBits,  kNumberSettingBits,   kSettingABits,      kSettingBBits,
        kSettingCBits,     kPointLimitBreakBits, kNoDirectInputBits, kNoDirectSoundBits,
        kNoDirectShowBits, kLogOutputBits,       kIgnoreErrorsBits,  kScreenshotFormatBits,
        kLogInfoBits,      kLogDebugBits,        kLogWarningBits,
    };

    // A field's stored bits as they are, for fields without a getter of their own.
    std::uint32_t GetBits(FlagBits field) const;
    // Stores `value`'s field width into the field, as GetBits gave it; every other
    // bit stays.
    void SetBits(FlagBits field, std::uint32_t value);

    // An all-zero record that has not touched the disk.
    CConfigData() = default;

    // The start-up load without any guard: each file's defaults stand in for
    // whatever failed. The settings window loads through CWindowSession instead.
    void LoadAll();
    std::int32_t LoadConfig();
    std::int32_t LoadConfig2();
    std::int32_t SaveConfig() const;
    std::int32_t SaveConfig2() const;
    // The same from, and into, a file the caller opened (and a save closes): a
    // session opens both files before it writes either.
    std::int32_t LoadConfig(SettingsFile& file);
    std::int32_t LoadConfig2(SettingsFile& file);
    std::int32_t SaveConfig(SettingsFile& file) const;
    std::int32_t SaveConfig2(SettingsFile& file) const;
    // The bytes a save writes from offset 0 of each file.
    void ConfigImage(unsigned char (&bytes)[kConfigLength]) const;
    void Config2Image(unsigned char (&bytes)[kConfig2Length]) const;
    // Both files as whole images of those lengths, as their loads read them: sets
    // ConfigLoaded, and Config2Loaded when the version is right.
    void LoadImages(const unsigned char (&config)[kConfigLength],
                    const unsigned char (&config2)[kConfig2Length]);
    // After the loads have set ConfigLoaded and Config2Loaded: the defaults of each
    // file that failed. A partial read of config.dat is not trusted at all.
    void DefaultWhatFailedToLoad();

    // An all-zero record, as one that has not loaded.
    void Clear();

    void SetDefaultKeys();
    void SetDefaultPads();
    void SetDefaultPlayers();
    void SetDefaultFlags();

    // flags1
    std::int32_t GetSmallScreen() const;
    void SetSmallScreen(std::int32_t on);
    std::int32_t GetFullScreen() const;
    void SetFullScreen(std::int32_t on);
    std::int32_t GetNoAlphaTest() const;
    void SetNoAlphaTest(std::int32_t on);
    std::int32_t GetDebugMode() const;
    void SetDebugMode(std::int32_t on);
    std::int32_t GetShowSearchResults() const;
    void SetShowSearchResults(std::int32_t on);
    std::int32_t GetPlayOpening() const;
    void SetPlayOpening(std::int32_t on);
    std::int32_t GetPointLimitBreak() const;
    void SetPointLimitBreak(std::int32_t on);
    // The DirectX bits forbid a component; these accessors speak in the sense of
    // the page's boxes, which allow it.
    std::int32_t GetUseDirectInput() const;
    void SetUseDirectInput(std::int32_t use);
    std::int32_t GetUseDirectSound() const;
    void SetUseDirectSound(std::int32_t use);
    std::int32_t GetUseDirectShow() const;
    void SetUseDirectShow(std::int32_t use);
    std::int32_t GetLogOutput() const;
    void SetLogOutput(std::int32_t on);
    // Fields that only the defaults set.
    void SetTextureFormat(std::int32_t d3dFormat);
    void SetDeviceType(std::int32_t d3dDeviceType);
    void SetOption6(std::int32_t on);
    void SetNumberSetting(std::uint32_t value);
    void SetSettingA(std::int32_t value);
    void SetSettingB(std::int32_t value);
    void SetSettingC(std::int32_t value);

    // flags2
    std::int32_t GetIgnoreErrors() const;
    void SetIgnoreErrors(std::int32_t on);
    std::int32_t GetScreenshotFormat() const;
    void SetScreenshotFormat(std::int32_t format);
    std::int32_t GetLogInfo() const;
    void SetLogInfo(std::int32_t on);
    std::int32_t GetLogWarning() const;
    void SetLogWarning(std::int32_t on);
    std::int32_t GetLogDebug() const;
    void SetLogDebug(std::int32_t on);

    // The record, in the order of the files. The blocks are copied whole by the
    // input dialogs; the flag words are meant to be reached through the accessors.
    std::int32_t ConfigLoaded = 0;
    std::int32_t Config2Loaded = 0;
    std::uint32_t KeyAssign[kKeyCount] = {};
    std::int32_t PadButtonAssign[kPadEntryCount] = {};
    std::int32_t PlayerAssign[kPlayerCount] = {};
    std::uint32_t flags1 = 0;
    std::uint32_t flags2 = 0;
    std::uint32_t extra1 = 0;
    std::uint32_t extra2 = 0;
    std::uint32_t extra3 = 0;

  private:
    // Keeps only the field's width of `value`; every other bit stays.
    void Write(FlagBits field, std::uint32_t value);
};

// The program's one record, a static object of the settings window (defined with the
// other static objects, in their construction order, in app/).
extern CConfigData g_config;
