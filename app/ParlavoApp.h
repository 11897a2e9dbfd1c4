// The program's toolkit application: start-up, the command line, the main
// loop with its last line of defence against errors, and shut-down.
#pragma once

#include <wx/app.h>

#include <vector>

#include "app/CommandLine.h"

namespace plv {

class CParlavoFrame;

class MyWxApp : public wxApp {
public:
    static constexpr const char* vendorName = "Orvantis";
    static constexpr const char* applicationName = "Orvantis Parlavo";

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;

    void reportCrash();

    CParlavoFrame* getMainFrame() const { return mainFrame; }
    // What the last reading of the command line found.
    const CCommandLine::Result& getCommandLine() const { return commandLine; }

private:
    void readCommandLine();

    CParlavoFrame* mainFrame = nullptr;
    CCommandLine::Result commandLine;
};

}  // namespace plv
