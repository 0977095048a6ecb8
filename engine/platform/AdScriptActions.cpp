// Script actions that set how the ad networks' stand-ins answer, so a scripted run can play a
// skipped video or a failed load (docs/script-format.md):
//   {"do": "adEnding",    "format": "reward video", "end": "skip"}   finish, skip,
//                                                        rewardAfterClose or leaveApp
//   {"do": "adLoads",     "format": "interstitial", "fail": 3}        the next 3 loads fail
//   {"do": "adLoads",     "format": "interstitial", "hang": true}     loads never answer
//   {"do": "videoEnding", "outcome": "Skipped"}          the second network: Finished,
//                                                        Skipped or Failed
//   {"do": "videoReady",  "placement": "rewardedVideo", "ready": false}
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/ScriptActions.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/platform/PlacementVideoSdk.h"

namespace qm::engine {
namespace {

using json = nlohmann::json;

// The validator and the runner both search this table, so an ending the validator accepts is one
// the runner finds. A new ending also needs adding to the validator's message.
constexpr std::array<std::pair<std::string_view, AdShowScript>, 4> ENDINGS = {{
    {"finish", AdShowScript::Finish},
    {"skip", AdShowScript::Skip},
    {"rewardAfterClose", AdShowScript::RewardAfterClose},
    {"leaveApp", AdShowScript::LeaveApp},
}};
// The candidates tried by name; a format left out here can't be chosen from a script.
constexpr std::array<AdFormat, 3> FORMATS = {AdFormat::Banner, AdFormat::Interstitial,
                                             AdFormat::RewardVideo};
constexpr std::array<VideoOutcome, 3> OUTCOMES = {VideoOutcome::Failed, VideoOutcome::Skipped,
                                                  VideoOutcome::Finished};

// Needs "format" to be present and text: indexing a const json by a missing key is undefined, and
// get throws on another type. The match is exact, so "Banner" finds nothing while "banner" does.
std::optional<AdFormat> FormatNamed(const json& params) {
  for (AdFormat format : FORMATS)
    if (params["format"].get<std::string>() == AdFormatName(format)) return format;
  return std::nullopt;
}

std::string ValidateFormat(const json& params) {
  // Must come before FormatNamed, which reads the key without checking it.
  if (auto error = RequireScriptText(params, "format"); !error.empty()) return error;
  if (!FormatNamed(params))
    return "\"format\" must be \"banner\", \"interstitial\" or \"reward video\"";
  return {};
}

std::string ValidateAdEnding(const json& params) {
  // The whole list is built before the loop looks at it, so each check runs even when an earlier
  // one has failed and must stand on its own. The first message in list order is the one returned.
  for (const std::string& error : {CheckScriptKeys(params, {"format", "end"}),
                                   ValidateFormat(params), RequireScriptText(params, "end")})
    if (!error.empty()) return error;
  // Reading "end" as text is sound only here, after the loop has returned on a missing or non-text
  // value.
  for (const auto& [name, script] : ENDINGS)
    if (params["end"].get<std::string>() == name) return {};
  return "\"end\" must be \"finish\", \"skip\", \"rewardAfterClose\" or \"leaveApp\"";
}

// Expects parameters that ValidateAdEnding has passed: the format is dereferenced without a test.
// The ending stays set for that format until another call replaces it.
void RunAdEnding(Engine& engine, const json& params, std::string_view) {
  for (const auto& [name, script] : ENDINGS)
    if (params["end"].get<std::string>() == name)
      engine.Service<AdUnitSdk>().SetShowScript(*FormatNamed(params), script);
}

std::string ValidateAdLoads(const json& params) {
  for (const std::string& error :
       {CheckScriptKeys(params, {"format", "fail", "hang"}), ValidateFormat(params),
        RequireScriptNumber(params, "fail", true), RequireScriptBool(params, "hang", true)})
    if (!error.empty()) return error;
  // Either key may be absent, but an action with neither would change nothing, so it is refused.
  if (!params.contains("fail") && !params.contains("hang"))
    return "\"fail\" or \"hang\" is missing";
  // A number with a fraction part is refused even when whole in value: 3 and 0 pass, 3.0 and -1 do
  // not. The type test comes first, so the comparison only sees integers.
  if (params.contains("fail") && (!params["fail"].is_number_integer() || params["fail"] < 0))
    return "\"fail\" must be a whole number from 0";
  return {};
}

void RunAdLoads(Engine& engine, const json& params, std::string_view) {
  AdUnitSdk& sdk = engine.Service<AdUnitSdk>();
  const AdFormat format = *FormatNamed(params);
  // This sets the count and does not add to it, so 0 cancels failures still to come. With both
  // keys, hanging wins: for "fail" 2 and "hang" true, loads go unanswered and the 2 failures are
  // kept until hanging is turned off.
  if (params.contains("fail")) sdk.FailNextLoads(format, params["fail"].get<int>());
  if (params.contains("hang")) sdk.SetLoadsHang(format, params["hang"].get<bool>());
}

std::string ValidateVideoEnding(const json& params) {
  for (const std::string& error :
       {CheckScriptKeys(params, {"outcome"}), RequireScriptText(params, "outcome")})
    if (!error.empty()) return error;
  // Names come from VideoOutcomeName, so they are spelt as in the SDK's records, capital letter
  // included.
  for (VideoOutcome outcome : OUTCOMES)
    if (params["outcome"].get<std::string>() == VideoOutcomeName(outcome)) return {};
  return "\"outcome\" must be \"Finished\", \"Skipped\" or \"Failed\"";
}

// Affects videos shown from now on; one already on the screen keeps the outcome it was shown with.
void RunVideoEnding(Engine& engine, const json& params, std::string_view) {
  for (VideoOutcome outcome : OUTCOMES)
    if (params["outcome"].get<std::string>() == VideoOutcomeName(outcome))
      engine.Service<PlacementVideoSdk>().SetOutcome(outcome);
}

// Any placement text passes, since there is no list of placements to check it against.
std::string ValidateVideoReady(const json& params) {
  for (const std::string& error :
       {CheckScriptKeys(params, {"placement", "ready"}), RequireScriptText(params, "placement"),
        RequireScriptBool(params, "ready")})
    if (!error.empty()) return error;
  return {};
}

void RunVideoReady(Engine& engine, const json& params, std::string_view) {
  // Setting a placement ready has no visible effect until the SDK is initialised, because IsReady
  // tests that first.
  engine.Service<PlacementVideoSdk>().SetReady(params["placement"].get<std::string>(),
                                               params["ready"].get<bool>());
}

}  // namespace

// Ties each action name used in scripts to its validator and its runner; the runners lean on the
// validators' checks.
QM_REGISTER_SCRIPT_ACTION(adEnding, ValidateAdEnding, RunAdEnding)
QM_REGISTER_SCRIPT_ACTION(adLoads, ValidateAdLoads, RunAdLoads)
QM_REGISTER_SCRIPT_ACTION(videoEnding, ValidateVideoEnding, RunVideoEnding)
QM_REGISTER_SCRIPT_ACTION(videoReady, ValidateVideoReady, RunVideoReady)

}  // namespace qm::engine
