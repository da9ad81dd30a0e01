#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The analytics service the game reports the start and the end of every level to.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // A level was started; `level` is the zero-based level index.
    virtual void GameStarted(int level) = 0;
    // A level ended in victory (`complete`) or defeat.
    virtual void GameFinished(bool complete, int score, int level) = 0;
};

// The desktop service: one JSON object per line, appended to a file.
class JsonLinesAnalytics final : public AnalyticsService {
  public:
    // Opens the file for appending; a file that cannot be opened is one error line, and the
    // reports are then dropped.
    explicit JsonLinesAnalytics(const std::filesystem::path& path);
    void GameStarted(int level) override;
    void GameFinished(bool complete, int score, int level) override;

  private:
    void WriteLine(const std::string& line);
    std::filesystem::path path_;
    std::ofstream out_;
    bool failed_ = false;
};

// A service that keeps the reports in memory, for tests.
class RecordingAnalytics final : public AnalyticsService {
  public:
    // One report: a start (finished false) or a finish.
    struct Report {
        bool finished = false;
        bool complete = false;
        int score = 0;
        int level = 0;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    void GameStarted(int level) override { reports.push_back({false, false, 0, level}); }
    void GameFinished(bool complete, int score, int level) override {
        reports.push_back({true, complete, score, level});
    }
};

// Where the game's reports go. The app installs its service for the run; with none installed
// the reports go nowhere.
class Analytics {
  public:
    static void ReportGameStarted(int level);
    static void ReportGameFinished(bool complete, int score, int level);

    // Installs a service until the scope ends, then puts back the previous one.
    class Scope {
      public:
        explicit Scope(AnalyticsService& service);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        AnalyticsService* previous_;
    };
};

// Named analytics hooks kept for later use; each does nothing.
class AnalyticsManager2 {
  public:
    static void MainMenuLoaded() {}
    static void GameplayStarted() {}
    static void MenuOpened(const std::string&) {}
    static void MenuClosed(const std::string&) {}
    static void LevelStarted(int) {}
    static void LevelCompleted() {}
    static void LevelFailed(const std::string&, float) {}
};
