/*
 * Puts readiness checks and a callback around the engine's placement video service. The game id is
 * taken when the component is made and must be there before OnStart hands it to the SDK. The show
 * calls return at once: false means nothing was started, and for a rewarded video the outcome
 * arrives later through the callback. VideoAdSample writes both the immediate answer and that
 * outcome to its text line.
 */
#include "services/VideoAdNetwork.h"

#include "services/AdConf.h"

namespace qm::game {

engine::PlacementVideoSdk& VideoAdNetwork::Sdk() const {
  return engine().Service<engine::PlacementVideoSdk>();
}

void VideoAdNetwork::OnCreate() {
  gameId = AdConf::Instance().gameId.RawValue();
}

void VideoAdNetwork::OnStart() {
  engine::PlacementVideoSdk& sdk = Sdk();
  if (sdk.IsSupported()) sdk.Initialize(gameId, isTest);
}

bool VideoAdNetwork::IsVideoAdReady() {
  return Sdk().IsReady();
}

bool VideoAdNetwork::ShowVideoAd() {
  if (!IsVideoAdReady()) return false;
  Sdk().Show(VIDEO_PLACEMENT);
  return true;
}

bool VideoAdNetwork::IsRewardVideoReady() {
  return Sdk().IsReady(REWARDED_PLACEMENT);
}

bool VideoAdNetwork::ShowRewardVideo(VideoAdCallback callback) {
  if (!IsRewardVideoReady()) return false;
  // The callback is moved into the closure because the video ends after this call has returned. It
  // is tested there because calling an empty std::function throws.
  Sdk().Show(REWARDED_PLACEMENT, [callback = std::move(callback)](engine::VideoOutcome result) {
    if (callback)
      callback(result == engine::VideoOutcome::Finished,
               std::string(engine::VideoOutcomeName(result)));
  });
  return true;
}

void VideoAdNetwork::HandleShowResult(engine::VideoOutcome) {}

QM_REGISTER_COMPONENT(VideoAdNetwork)

void VideoAdSample::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("m_VideoAdNetwork", m_VideoAdNetwork);
  v.Field("m_Text", m_Text);
}

void VideoAdSample::DescribeMethods(MethodTable& m) {
  m.Method("OnVideo", &VideoAdSample::OnVideo);
  m.Method("OnRewardVideo", &VideoAdSample::OnRewardVideo);
}

void VideoAdSample::SetText(std::string text) {
  if (engine::UiText* line = m_Text.get()) line->SetText(std::move(text));
}

void VideoAdSample::OnVideo() {
  VideoAdNetwork* network = m_VideoAdNetwork.get();
  QM_FAIL_IF(!network, "ads", "VideoAdSample {}: no m_VideoAdNetwork", object().Path());
  SetText(network->ShowVideoAd() ? "OK" : "VIDEO NOT READY!");
}

void VideoAdSample::OnRewardVideo() {
  VideoAdNetwork* network = m_VideoAdNetwork.get();
  QM_FAIL_IF(!network, "ads", "VideoAdSample {}: no m_VideoAdNetwork", object().Path());
  // The closure holds a Ref and not a bare pointer, as the screen may be gone when the video ends;
  // the outcome is then dropped.
  const bool shown = network->ShowRewardVideo(
      [self = Ref<VideoAdSample>(this)](bool success, const std::string& msg) {
        if (VideoAdSample* sample = self.get())
          sample->SetText(success ? "Show video ok" : "msg: " + msg);
      });
  SetText(shown ? "OK" : "REWARD VIDEO NOT READY!");
}

QM_REGISTER_COMPONENT(VideoAdSample)

}  // namespace qm::game
