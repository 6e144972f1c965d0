#pragma once
// The settings record: everything config.dat and config2.dat hold, shared with the
// game byte for byte, plus the results of the start-up load. Portable: no window
// system here.

#include <cstdint>

class CConfigData {
  public:
    static constexpr int kKeyCount = 16;    // entry = action x 2 + keyboard
    static constexpr int kPadEntryCount = 24;  // entry = game button x 6 + pad
    static constexpr int kPlayerCount = 8;  // keyboard 1, keyboard 2, pads 1 to 6

    // Builds the record from both files of the current game folder (LoadAll).
    CConfigData();
    // An all-zero record that has not touched the disk, for a caller that fills it
    // itself (the command-line import) or loads it later.
    struct NoLoad {};
    explicit CConfigData(NoLoad) {}
    // Writes config2.dat once more, unless KeepFilesOnDestroy was called; the
    // result is of no use at that point.
    ~CConfigData();
    // For callers that write only on request (the command-line tool): destruction
    // then leaves both files alone. The settings window keeps the exit-time write.
    void KeepFilesOnDestroy() { m_saveOnDestroy = false; }
    CConfigData(const CConfigData&) = delete;
    CConfigData& operator=(const CConfigData&) = delete;

    // Start-up load: each file's defaults stand in for whatever failed.
    void LoadAll();
    std::int32_t LoadConfig();
    std::int32_t LoadConfig2();
    std::int32_t SaveConfig() const;
    std::int32_t SaveConfig2() const;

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

    std::uint32_t Field1(int shift, std::uint32_t mask) const { return (flags1 >> shift) & mask; }
    std::uint32_t Field2(int shift, std::uint32_t mask) const { return (flags2 >> shift) & mask; }
    void PutField1(int shift, std::uint32_t mask, std::uint32_t value);
    void PutField2(int shift, std::uint32_t mask, std::uint32_t value);
};

// The program's one record, a static object of the settings window (defined with the
// other static objects, in their construction order, in app/).
extern CConfigData g_config;
