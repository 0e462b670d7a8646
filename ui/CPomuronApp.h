#pragma once

#include <QApplication>
#include <QByteArrayList>
#include <QStringList>
#include <memory>
#include <optional>

#include "ui/UiLanguage.h"

class CMainFrame;
class CPomuronDoc;
class UiServices;

// The application: the one document, its main frame and view, and start-up.
class CPomuronApp : public QApplication {
    Q_OBJECT
public:
    // language: the one asked for on the command line (--lang), if any.
    CPomuronApp(int& argc, char** argv, std::optional<UiLanguage::Language> language = std::nullopt);
    ~CPomuronApp() override;

    // Replaces the message boxes, file dialogs and browser (tests); before InitInstance.
    void SetServices(std::unique_ptr<UiServices> replacement);

    // Start-up with the program's arguments as the system hands them (the first is the program
    // itself): a new untitled document, or the one document named. False when that document
    // could not be opened (the user has been told why); the program then ends.
    bool InitInstance(const QByteArrayList& arguments);
    bool InitInstance(const QStringList& arguments);
    // Ends the document's jobs and destroys the frame and the document.
    void ExitInstance();

    CMainFrame* MainFrame() const { return frame.get(); }
    CPomuronDoc* Document() const { return doc.get(); }
    UiServices& Services() const { return *services; }
    UiLanguage& Language() const { return *language; }

    void OnAppAbout();
    // Applies the language, remembers it for the next start and checks it in the menu.
    void SetLanguage(UiLanguage::Language language);

private:
    std::unique_ptr<UiLanguage> language;
    std::unique_ptr<UiServices> services;
    std::unique_ptr<CPomuronDoc> doc;
    std::unique_ptr<CMainFrame> frame;
};
