#pragma once
// The level editor: a board of side 4, 5 or 6 that the player fills by dragging cars from a tray,
// moves, turns (a tap on the chosen car, or the turn button) and removes (dragged back to the tray
// or the bin); every refused edit says why on the status line. Undo and redo take edits back and
// forth. The board is proven as it changes (solvable and its par, unsolvable, or too large to
// prove) away from the frame, and a proven board is kept at once among the player's own levels.
// Play opens it on the puzzle screen; Hardest offers the farthest board of its cluster; the code
// line copies or shares the board's code, and the code pad reads one back. The player's levels
// are listed on a panel of their own (play, edit, rename, delete).
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "game/puzzle/model/BoardProof.h"
#include "game/puzzle/model/EditBoard.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/Window.h"

class ProofWorker;
namespace eng {
class Image;
class Text;
class RectTransform;
}  // namespace eng

// Hands the pointer events of the editor's surface to the editor.
class EditorSurface : public eng::Component,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler,
                      public eng::IBeginDragHandler,
                      public eng::IDragHandler,
                      public eng::IEndDragHandler {
 public:
  std::function<void(glm::vec2)> onDown, onDrag, onUp;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

 private:
  bool dragging_ = false;
};

class Zemlo_EditorWindow : public Window {
 public:
  static Zemlo_EditorWindow* inst() { return Produce(instance_, UIPath()); }
  static bool exists() { return static_cast<bool>(instance_); }
  Zemlo_EditorWindow();
  ~Zemlo_EditorWindow() override;

  void DoPauseKey() override;
  void DoNavigationKey(eng::KeyInput key) override;
  void DoScreenSizeChange() override;
  void Update() override;

  // Opens the editor on an empty board, or on a level (from a code or the player's list).
  void ShowNew();
  void ShowLevel(const CarDataList& level, int myIndex);
  // Opens the editor with the player's levels listed over it (the way in from a "My levels" entry).
  void ShowMyLevels();
  // Reads a code: the board opens in the editor and is kept among the player's levels; a bad code
  // gives its reason (translated) and changes nothing. `play` opens it on the puzzle screen too.
  bool OpenCode(const std::string& code, bool play, std::string* reason = nullptr);
  // A code to open in play when the menu first shows (OpenStartCode does it, once).
  static void SetStartCode(std::string code) { startCode_ = std::move(code); }
  static void OpenStartCode();
  // The translated line for why a code was refused.
  static std::string CodeProblemText(int problem);

  const EditBoard& board() const { return board_; }
  const BoardProof& proof() const { return proof_; }
  bool proven() const { return proven_; }

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/zemlo_editorwindow"; }
  struct Slot {
    EditBoard::Piece piece;
    eng::Ref<eng::GameObject> go;
  };

  void Build();
  void Layout();
  void Refresh();
  void Changed();
  void Notice(EditBoard::Refusal r);
  void NoticeText(const std::string& text);
  void Play();
  void AskHardest();
  // The hardest board found (on the helper thread, or in place without threads): the question.
  void OfferHardest(const HardestBoard& found, int parThen);
  void Copy();
  void Share();
  void SetSide(int side);
  void TurnSelected();
  void RemoveSelected();

  void PointerDown(glm::vec2 screen);
  void PointerDrag(glm::vec2 screen);
  void PointerUp(glm::vec2 screen);
  bool ToLocal(glm::vec2 screen, glm::vec2& local) const;
  // The board cell under a point of the block, or false off the board.
  bool CellAt(glm::vec2 local, Cell& cell) const;
  float CellSize() const;
  glm::vec2 CellCentre(Cell c) const;
  void PlacePieceImage(eng::GameObject* go, const EditBoard::Piece& p, float cell, glm::vec2 topLeftCentre);
  bool InTray(glm::vec2 local) const;

  void ShowMain(bool show);
  // The code pad.
  void ShowPad(bool show);
  void PadKey(char c);
  void PadOk();
  void FreshPad();
  // The player's levels.
  void ShowList(bool show);
  void FreshList();
  void ListAction(int row, int action);

  EditBoard board_;
  int selected_ = -1;
  std::unique_ptr<ProofWorker> prover_;
  BoardProof proof_;
  bool proven_ = false;
  int myIndex_ = -1;  // the player's level this board is kept as, or -1
  std::string notice_;
  std::string padText_;
  std::string padNotice_;
  int listPage_ = 0;
  // The hardest board's search, off the frame.
  std::thread hardThread_;
  std::atomic<bool> hardDone_{false};
  bool hardRunning_ = false;
  HardestBoard hardFound_;
  int hardPar_ = -1;
  CarDataList hardFrom_;

  // Drag state.
  bool pressed_ = false;
  bool dragged_ = false;
  int grabPiece_ = -1;   // a piece of the board
  int grabSlot_ = -1;    // a tray slot
  Cell grabOffset_;      // the grabbed cell from the piece's top-left cell
  glm::vec2 pressAt_{0, 0};

  bool wide_ = false;
  glm::vec2 boardCentre_{0, 0};
  float boardSide_ = 540;
  glm::vec2 trayCentre_{0, 0};
  float traySpacing_ = 112;

  eng::Ref<eng::GameObject> block_;
  eng::Ref<eng::GameObject> boardGo_;
  eng::Ref<eng::GameObject> exitGo_;
  std::vector<eng::Ref<eng::GameObject>> cells_;
  std::vector<eng::Ref<eng::GameObject>> pieces_;
  eng::Ref<eng::GameObject> trayGo_;
  std::vector<Slot> slots_;
  eng::Ref<eng::GameObject> bin_;
  eng::Ref<eng::GameObject> ghost_;
  eng::Ref<eng::Text> title_, status_, notice_txt_, code_txt_;
  std::vector<eng::Ref<KelButton>> sideButtons_;
  eng::Ref<KelButton> btn_close, btn_undo, btn_redo, btn_turn, btn_hardest, btn_play, btn_copy, btn_share,
      btn_enter, btn_list;
  // Code pad.
  eng::Ref<eng::GameObject> pad_;
  eng::Ref<eng::Text> padText_txt_, padNotice_txt_;
  // List panel.
  eng::Ref<eng::GameObject> list_;
  eng::Ref<eng::Text> listEmpty_, listPageTxt_;
  struct Row {
    eng::Ref<eng::GameObject> go;
    eng::Ref<eng::Text> name, info;
  };
  std::vector<Row> rows_;
  std::vector<std::pair<eng::Ref<KelButton>, std::string>> labels_;  // buttons and their text keys

  static inline eng::Ref<Zemlo_EditorWindow> instance_;
  static inline std::string startCode_;
};
