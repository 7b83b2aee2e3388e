#include "DcfRecordOfFile.h"

#include "DcfFileReading.h"
#include "DcfReport.h"
#include "Form1Description.h"
#include "QtText.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageWindow.h"
#include "signature/SignatureLayouts.h"

#include <map>
#include <string>
#include <vector>

namespace {

/// The tabs' captions as the window would show them: its description's, with the language
/// table's over them.
class TabCaptions : public LanguageWindow {
public:
    TabCaptions() {
        for (const ControlDescription& control : Form1Description()) {
            if (control.kind == ControlKind::TabSheet) {
                tabs_.emplace(std::string(control.name), captions_.size());
                captions_.push_back(ToQString(control.text));
            }
        }
    }

    void SetCaption(std::string_view controlName, std::u16string_view text) override {
        if (const auto tab = tabs_.find(std::string(controlName)); tab != tabs_.end()) {
            captions_[tab->second] = ToQString(text);
        }
    }
    void ClearLanguageItems() override {}
    void AddLanguageItem(std::u16string_view) override {}
    void SetLanguageItemIndex(int) override {}
    void SetMemoText(std::u16string_view) override {}

    TabNames Names() const {
        TabNames names;
        for (std::size_t i = 0; i < SignatureLayouts.size(); ++i) {
            names[i] = captions_[static_cast<std::size_t>(SignatureLayouts[i].tab)].trimmed();
        }
        return names;
    }

private:
    std::map<std::string, std::size_t> tabs_;
    std::vector<QString> captions_;
};

} // namespace

bool WriteDcfRecordOfFile(const std::filesystem::path& dcf, const std::filesystem::path& pdf) {
    const ReadConfiguration read = ReadConfigurationFile(dcf);
    const DcfChecks checks = CheckDcf(read.document, std::nullopt, WindowMessageLanguage());
    TabCaptions captions;
    ApplyLanguage(captions);
    WriteDcfReport(pdf, {dcf, &read.document, DcfNodeId(read.document, std::nullopt), &checks,
                         captions.Names()});
    return SignaturesRight(checks);
}
