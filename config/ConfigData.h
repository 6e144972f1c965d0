#pragma once
// The settings record: everything config.dat and config2.dat hold, shared with the
// game byte for byte, plus the results of the start-up load. Portable: no window
// system here.

#include <cstddef>
#include <cstdint>

#include "config/SettingsSession.h"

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

    // A field's stored bits as they are, for fields without a getter of their own.
    std::uint32_t GetBits(FlagBits field) const;

    // Builds the record from both files of the current game folder (LoadAll).
    CConfigData();
    // An all-zero record that has not touched the disk, for a caller that fills it
    // itself (the command-line import) or loads it later.
    struct NoLoad {};
    explicit CConfigData(NoLoad) {}
    // Writes config2.dat once more, unless KeepFilesOnDestroy was called; the
    // result is of no use at that point. The write takes the game folder's lock, or
    // keeps the one the close save left held, so that a quorvel-cfg run waiting for
    // the window applies its change to the window's result instead of being torn
    // by this write.
    ~CConfigData();
    // For callers that write only on request (the command-line tool): destruction
    // then leaves both files alone. The settings window keeps the exit-time write.
    void KeepFilesOnDestroy() { m_saveOnDestroy = false; }
    CConfigData(const CConfigData&) = delete;
    CConfigData& operator=(const CConfigData&) = delete;

    // Start-up load: each file's defaults stand in for whatever failed. It shares
    // the game folder's lock with other readers while it reads, so that it never
    // meets a pair that a writer is half way through.
    void LoadAll();
    std::int32_t LoadConfig();
    std::int32_t LoadConfig2();
    std::int32_t SaveConfig() const;
    std::int32_t SaveConfig2() const;
    // A load's reads from, and a save's writes and close into, a file the caller
    // opened: a session opens both files before it writes either.
    std::int32_t ReadConfig(SettingsFile& file);
    std::int32_t ReadConfig2(SettingsFile& file);
    std::int32_t WriteConfig(SettingsFile& file) const;
    std::int32_t WriteConfig2(SettingsFile& file) const;

    // The settings window's save on close: takes the game folder's lock alone,
    // opens both files, then writes config.dat and config2.dat; when either cannot
    // be opened, neither is written. After a clean save the lock stays held until
    // the exit-time write of config2.dat, so nothing comes between the two; after a
    // failed one it is let go, since the window then asks the player what to do.
    CSettingsSession::SaveResult SaveOnClose();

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
    bool m_saveOnDestroy = true;
    CSettingsSession m_session; // the window's guard: load, close save, exit write

    // Keeps only the field's width of `value`; every other bit stays.
    void Write(FlagBits field, std::uint32_t value);
};

// The program's one record, a static object of the settings window (defined with the
// other static objects, in their construction order, in app/).
extern CConfigData g_config;
