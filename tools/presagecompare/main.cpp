// presagecompare: our word prediction side by side with Debian's presage,
// both trained on the same text and typing the same held-out text.
//
//   presagecompare --model FOLDER --text FILE --presage-db DB [--units N]
//
// FOLDER is a language folder made by langbuild with --hold-out and
// --trained-out; DB is presage's n-gram database made by its text2ngram from
// the --trained-out text. Both predictors are measured by the same simulated
// typist (PredictionQuality.h): keystroke savings for 1, 4 and 8
// suggestions, without and with learning, and the time per prediction.
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "tools/langbench/PredictionQuality.h"
#include "tools/langbuild/CorpusText.h"

#include <presage.h>
#include <presageException.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

class PastStream : public PresageCallback {
public:
  std::string get_past_stream() const override { return past; }
  std::string get_future_stream() const override { return {}; }
  std::string past; // UTF-8
};

// presage's configuration as it ships (its selector's settings, the
// repetition filter on: a word offered once is not offered again while the
// same word is typed), with only its n-gram predictor on our database (and,
// learning, a second one on an empty database that learns), so that no
// profile of the user's and no shipped database takes part. Without the word
// list: presage's dictionary predictor takes milliseconds a prediction and
// fills the terminal while it learns.
std::string presageConfig(const std::string& db, const std::string& userDb, bool learn,
                          unsigned suggestions)
{
  std::string predictors = "DefaultSmoothedNgramPredictor";
  if (learn)
    predictors += " UserSmoothedNgramPredictor";
  const std::string yes = learn ? "yes" : "no";
  return R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<Presage>
  <PredictorRegistry><LOGGER>ERROR</LOGGER><PREDICTORS>)" +
         predictors + R"(</PREDICTORS></PredictorRegistry>
  <ContextTracker><LOGGER>ERROR</LOGGER><SLIDING_WINDOW_SIZE>80</SLIDING_WINDOW_SIZE>
    <LOWERCASE_MODE>yes</LOWERCASE_MODE><ONLINE_LEARNING>)" +
         yes + R"(</ONLINE_LEARNING></ContextTracker>
  <Selector><LOGGER>ERROR</LOGGER><SUGGESTIONS>)" +
         std::to_string(suggestions) + R"(</SUGGESTIONS><REPEAT_SUGGESTIONS>no</REPEAT_SUGGESTIONS>
    <GREEDY_SUGGESTION_THRESHOLD>0</GREEDY_SUGGESTION_THRESHOLD></Selector>
  <PredictorActivator><LOGGER>ERROR</LOGGER><PREDICT_TIME>1000</PREDICT_TIME>
    <MAX_PARTIAL_PREDICTION_SIZE>60</MAX_PARTIAL_PREDICTION_SIZE>
    <COMBINATION_POLICY>Meritocracy</COMBINATION_POLICY></PredictorActivator>
  <ProfileManager><LOGGER>ERROR</LOGGER><AUTOPERSIST>false</AUTOPERSIST></ProfileManager>
  <Predictors>
    <DefaultSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR><LOGGER>ERROR</LOGGER>
      <DBFILENAME>)" +
         db + R"(</DBFILENAME><DELTAS>0.01 0.1 0.89</DELTAS><LEARN>false</LEARN>
      <DatabaseConnector><LOGGER>ERROR</LOGGER></DatabaseConnector></DefaultSmoothedNgramPredictor>
    <UserSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR><LOGGER>ERROR</LOGGER>
      <DBFILENAME>)" +
         userDb + R"(</DBFILENAME><DELTAS>0.01 0.1 0.89</DELTAS><LEARN>true</LEARN>
      <DatabaseConnector><LOGGER>ERROR</LOGGER></DatabaseConnector></UserSmoothedNgramPredictor>
  </Predictors>
</Presage>
)";
}

} // namespace

int main(int argc, char** argv)
{
  std::string model, text, db;
  std::size_t most = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--model")
      model = argv[i + 1];
    else if (a == "--text")
      text = argv[i + 1];
    else if (a == "--presage-db")
      db = argv[i + 1];
    else if (a == "--units")
      most = std::stoul(argv[i + 1]);
  }
  std::string bytes;
  if (model.empty() || db.empty() || !lumivox::readFile(text, bytes)) {
    std::cerr << "usage: presagecompare --model FOLDER --text FILE --presage-db DB [--units N]\n";
    return 2;
  }
  const std::vector<AnsiString> units = lumivox::textUnits(bytes, most);

  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("presagecompare-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);

  lumivox::PredictionQuality ours(model);
  const std::vector<unsigned> counts{1, 4, 8};
  PastStream past;
  // The repetition filter makes what presage offers depend on what it showed
  // before, so each number of suggestions is a run of its own, on a fresh
  // learning database.
  auto measurePresage = [&](bool learn) {
    std::vector<lumivox::SavingsResult> r;
    for (unsigned n : counts) {
      const std::filesystem::path config = scratch / "presage.xml";
      const std::filesystem::path userDb = scratch / ("user-" + std::to_string(n) + ".db");
      lumivox::writeFileAtomic(config, presageConfig(db, userDb.string(), learn, n));
      Presage presage(&past, config.string());
      r.push_back(
          lumivox::simulateSavings(units, {n},
                                   [&](const AnsiString& typed, std::vector<AnsiString>& result) {
                                     past.past = lumivox::ansiToUtf8(typed, lumivox::CP_LATIN1);
                                     for (const std::string& s : presage.predict())
                                       result.push_back(lumivox::utf8ToAnsi(s, lumivox::CP_LATIN1));
                                   },
                                   {})
              .front());
    }
    return r;
  };

  std::vector<lumivox::SavingsResult> table[4];
  try {
    table[0] = ours.savings(units, counts, false);
    table[1] = ours.savings(units, counts, true);
    table[2] = measurePresage(false);
    table[3] = measurePresage(true);
  } catch (const PresageException& e) {
    std::cerr << "presagecompare: presage failed: " << e.what() << "\n";
    std::filesystem::remove_all(scratch);
    return 1;
  }
  std::filesystem::remove_all(scratch);

  std::printf("%zu held-out units, %zu characters: keystroke savings\n", units.size(),
              table[0][0].characters);
  std::printf("%-12s %10s %18s %10s %18s\n", "suggestions", "Lumivox", "Lumivox learning",
              "presage", "presage learning");
  for (std::size_t i = 0; i < counts.size(); ++i)
    std::printf("%-12u %9.1f%% %17.1f%% %9.1f%% %17.1f%%\n", counts[i], 100 * table[0][i].rate(),
                100 * table[1][i].rate(), 100 * table[2][i].rate(), 100 * table[3][i].rate());
  std::printf("%-12s %8.0fus %16.0fus %8.0fus %16.0fus\n", "a keystroke",
              table[0][0].microsecondsPerPrediction(), table[1][0].microsecondsPerPrediction(),
              table[2][0].microsecondsPerPrediction(), table[3][0].microsecondsPerPrediction());
  return 0;
}
