/*
 * Holds the dialog and notice texts and serves them by identifier and language index. Sixteen-row
 * tables, one string per language, are listed by identifier in kTables; the auto-complete question
 * has its own sparse list. The first call to nationWordText makes buildTexts copy both into one
 * grid of std::string, and later calls just index that grid, so callers get a reference and not a
 * copy. The row position is the language, which means rows cannot be moved, and the order of
 * kTables has to follow the _nationWord values.
 */
#include "NationWords.h"

#include <array>

namespace {

// Sizes the message tables and the second dimension of the grid. If the count is raised, a table
// with too few strings still compiles, but its missing rows are null pointers, which cannot be
// assigned to a std::string in buildTexts. A new language therefore needs its row in the tables at
// the same time.
constexpr int kLanguages = kNationLanguageCount;

// One row per language, in language-index order (see NationWords.h).

// The exit and auto-complete texts are fixed wording. A few of them spell an
// accent or a kana voicing mark decomposed; the escapes keep those bytes.
const char* const nationWord_exit[kLanguages] = {
    "Would you like to\nquit the game?",
    "게임을 종료 하시겠습니까?",
    "ケ\u3099ームを終了しますか。",
    "要結束遊戲嗎？",
    "¿Estás seguro de que\n quiere cerrar el juego?",
    "Вы уверены, что хотите\n закрыть игру?",
    "Tem certeza de que deseja\n fechar o jogo?",
    "Bist du sicher, dass du das\n Spiel schließen willst?",
    "Voulez-vous\nfermer le jeu ?",
    "要结束游戏吗？",
    "Vuoi chiudere il gioco?",
    "คุณต้องการปิดเกมหรือไม่?",
    "Apakah Anda yakin ingin\nmeninggalkan game ini?",
    "Bạn có muốn kết thúc\ntrò chơi không?",
    "क्या आप चाहते है अपना खेल\nबंद करना निश्चत करे?",
    "Oyunu kapatmak\nistediğinizden emin misiniz?",
};

// One line without a break, unlike the dialog questions. Rows 3 and 9 are both Chinese,
// traditional and simplified, and differ here in a single character, so they are easily swapped by
// mistake.
const char* const nationWord_notHint[kLanguages] = {
    "Not any more hints ",
    "힌트가 더 없습니다",
    "ヒントはもうありません",
    "沒有更多提示了",
    "No hay más pistas",
    "Больше нет подсказок",
    "Não há mais dicas",
    "Keine Hinweise mehr",
    "Plus aucun indice",
    "没有更多提示了",
    "Suggerimenti esauriti",
    "ไม่มีคำใบ้อีกแล้ว",
    "Petunjuk habis",
    "Không còn gợi ý",
    "अब कोई संकेत नहीं है",
    "Başka ipucu yok",
};

// The general refusal of a move, with no reason given. Lack of empty room has its own text in
// nationWord_NotSpaceCell.
const char* const nationWord_dontMove[kLanguages] = {
    "That can not be moved.",
    "이동할 수 없습니다.",
    "移動できません。",
    "無法移動這張牌。",
    "No se puede mover.",
    "Этот ход невозможен.",
    "Não é possível mover.",
    "Zug nicht möglich.",
    "Déplacement impossible.",
    "无法移动这张牌。",
    "Mossa non consentita.",
    "ไม่สามารถย้ายได้",
    "Tidak bisa dipindah.",
    "Không thể di chuyển.",
    "यह चाल संभव नहीं है।",
    "Bu hamle yapılamaz.",
};

// Names what is missing, an empty cell or an empty column, so a translation has to mention both.
const char* const nationWord_NotSpaceCell[kLanguages] = {
    "FreeCell or blank lines are more required.",
    "빈 칸이나 빈 열이 부족합니다.",
    "空きセルか空き列が足りません。",
    "需要更多空的自由格或空牌堆。",
    "Faltan celdas libres o columnas vacías.",
    "Мало свободных ячеек или пустых колонок.",
    "Faltam células livres ou colunas vazias.",
    "Zu wenig freie Zellen oder leere Spalten.",
    "Trop peu de cellules ou colonnes libres.",
    "需要更多空当或空列。",
    "Servono più celle libere o colonne vuote.",
    "ช่องว่างหรือคอลัมน์ว่างไม่พอ",
    "Sel bebas atau kolom kosong tidak cukup.",
    "Cần thêm ô trống hoặc cột trống.",
    "और खाली सेल या खाली कॉलम चाहिए।",
    "Yeterli boş hücre veya boş sütun yok.",
};

// No screen shows this one yet; it is kept ready for the online features.
const char* const nationWord_networkError[kLanguages] = {
    "Network connection\nis required.",
    "네트워크 연결이\n필요합니다.",
    "ネットワーク接続が\n必要です。",
    "此功能需要\n網路連線。",
    "Se necesita una\nconexión a internet.",
    "Требуется\nподключение к сети.",
    "É necessária uma\nconexão com a internet.",
    "Netzwerkverbindung\nerforderlich.",
    "Une connexion réseau\nest nécessaire.",
    "此功能需要\n网络连接。",
    "È necessaria una\nconnessione di rete.",
    "ต้องเชื่อมต่อ\nอินเทอร์เน็ต",
    "Diperlukan\nkoneksi jaringan.",
    "Cần có\nkết nối mạng.",
    "नेटवर्क कनेक्शन\nज़रूरी है।",
    "Ağ bağlantısı\ngerekli.",
};

// Sits on a one-line strip with a spinner to its right: kept short.
const char* const nationWord_enemyWaiting[kLanguages] = {
    "Processing, please wait …",
    "잠시만 기다려 주세요…",
    "しばらくお待ちください…",
    "處理中，請稍候…",
    "Procesando, espera…",
    "Обработка, подождите…",
    "Processando, aguarde…",
    "Einen Moment bitte…",
    "Veuillez patienter…",
    "处理中，请稍候…",
    "Elaborazione, attendi…",
    "กำลังดำเนินการ โปรดรอ…",
    "Memproses, mohon tunggu…",
    "Đang xử lý, vui lòng chờ…",
    "कृपया प्रतीक्षा करें…",
    "Lütfen bekleyin…",
};

// Also sent as a toast, which is cut after 127 bytes.
const char* const nationWord_enemyExit[kLanguages] = {
    "Opponent connection lost.\nProceeding to main menu.",
    "상대와의 연결이 끊겼습니다.\n메인 메뉴로 이동합니다.",
    "相手との接続が切れました。\nメインメニューに戻ります。",
    "與對手的連線已中斷。\n即將返回主選單。",
    "El rival se desconectó.\nVolviendo al menú principal.",
    "Соперник отключился.\nПереход в главное меню.",
    "O oponente se desconectou.\nVoltando ao menu principal.",
    "Verbindung zum Gegner verloren.\nZurück zum Hauptmenü.",
    "Adversaire déconnecté.\nRetour au menu principal.",
    "与对手的连接已断开。\n即将返回主菜单。",
    "Avversario disconnesso.\nRitorno al menu principale.",
    "คู่แข่งหลุดการเชื่อมต่อ\nกลับสู่เมนูหลัก",
    "Koneksi lawan terputus.\nKembali ke menu utama.",
    "Mất kết nối với đối thủ.\nĐang trở về menu chính.",
    "विरोधी से संपर्क टूटा।\nमुख्य मेनू पर वापसी।",
    "Rakibin bağlantısı koptu.\nAna menüye dönülüyor.",
};

// Three lines in each language, split where the phrase allows it. The last line asks for the
// decision, so it has to remain a question that yes and no can answer.
const char* const nationWord_multiInvited[kLanguages] = {
    "Your friend invited\nyou to multiplay.\nDo you agree?",
    "친구가 멀티플레이에\n초대했습니다.\n수락하시겠습니까?",
    "フレンドから対戦に\n招待されました。\n参加しますか？",
    "好友邀請你\n進行多人遊戲。\n要接受嗎？",
    "Un amigo te invita\na jugar una partida.\n¿Aceptas?",
    "Друг приглашает вас\nсыграть вместе.\nПринять?",
    "Um amigo convidou você\npara uma partida.\nVocê aceita?",
    "Ein Freund lädt dich\nzu einem Spiel ein.\nAnnehmen?",
    "Un ami vous invite\nà une partie.\nAcceptez-vous ?",
    "好友邀请你\n进行多人游戏。\n要接受吗？",
    "Un amico ti invita\na una partita.\nAccetti?",
    "เพื่อนของคุณชวน\nคุณเล่นด้วยกัน\nยอมรับหรือไม่?",
    "Teman Anda mengundang\nAnda bermain bersama.\nTerima undangan?",
    "Một người bạn mời bạn\nchơi cùng.\nBạn có đồng ý không?",
    "आपके दोस्त ने आपको\nसाथ खेलने बुलाया है।\nक्या आप सहमत हैं?",
    "Arkadaşınız sizi bir\noyuna davet etti.\nKabul ediyor musunuz?",
};

// The ten seconds are part of the wording in all sixteen rows, not a value filled in at run time.
// A change of the delay has to come with new texts here.
const char* const nationWord_timeOver[kLanguages] = {
    "Game Over( after 10 seconds)",
    "게임 종료 (10초 후)",
    "ゲームオーバー（10秒後）",
    "遊戲結束（10秒後）",
    "Fin del juego (en 10 segundos)",
    "Конец игры (через 10 секунд)",
    "Fim de jogo (em 10 segundos)",
    "Spielende (in 10 Sekunden)",
    "Fin de partie (dans 10 s)",
    "游戏结束（10秒后）",
    "Fine partita (tra 10 secondi)",
    "จบเกม (ใน 10 วินาที)",
    "Game selesai (10 detik lagi)",
    "Kết thúc ván (sau 10 giây)",
    "खेल समाप्त (10 सेकंड बाद)",
    "Oyun bitti (10 saniye sonra)",
};

// Each row has three lines: first the question whether the player likes the game, then the request
// for a review, tied to that condition.
const char* const nationWord_review[kLanguages] = {
    "Did you enjoy the game?\nPlease review if you\nliked the game",
    "게임이 즐거우셨나요?\n마음에 드셨다면\n리뷰를 남겨 주세요",
    "楽しめましたか？\n気に入っていただけたら\nレビューをお願いします",
    "喜歡這款遊戲嗎？\n如果喜歡，\n請給我們評分吧",
    "¿Te gusta el juego?\nSi te gusta, déjanos\ntu opinión",
    "Вам понравилась игра?\nЕсли да, пожалуйста,\nоставьте отзыв",
    "Está gostando do jogo?\nSe gostou, deixe\nsua avaliação",
    "Gefällt dir das Spiel?\nDann freuen wir uns\nüber eine Bewertung",
    "Le jeu vous plaît ?\nSi oui, laissez-nous\nun avis",
    "喜欢这款游戏吗？\n如果喜欢，\n请给我们评分吧",
    "Ti piace il gioco?\nSe ti è piaciuto,\nlascia una recensione",
    "สนุกกับเกมนี้ไหม?\nถ้าชอบ ช่วยรีวิว\nให้เราด้วยนะ",
    "Suka dengan game ini?\nJika ya, mohon beri\nulasan untuk kami",
    "Bạn có thích trò chơi?\nNếu thích, hãy để lại\nđánh giá nhé",
    "क्या आपको खेल पसंद आया?\nअगर हाँ, तो कृपया\nसमीक्षा दें",
    "Oyunu beğendiniz mi?\nBeğendiyseniz lütfen\nbizi değerlendirin",
};

// Shown as a toast, which is cut after 127 bytes.
const char* const nationWord_rematch[kLanguages] = {
    "Challenger is requesting another chance.",
    "상대가 재대결을 요청했습니다.",
    "相手が再戦を申し込んでいます。",
    "對手要求再戰一局。",
    "Tu rival pide la revancha.",
    "Соперник предлагает реванш.",
    "O oponente quer uma revanche.",
    "Dein Gegner fordert eine Revanche.",
    "Votre adversaire demande une revanche.",
    "对手要求再战一局。",
    "L'avversario chiede la rivincita.",
    "คู่แข่งขอแข่งใหม่อีกครั้ง",
    "Lawan meminta pertandingan ulang.",
    "Đối thủ muốn đấu lại.",
    "विरोधी दोबारा खेलना चाहता है।",
    "Rakibiniz rövanş istiyor.",
};

// "Yes" starts a new game and "no" continues the saved one, so every
// translation must ask about the new game.
const char* const nationWord_continueGame[kLanguages] = {
    "Save data exists.\nDo you want to new game?",
    "저장된 게임이 있습니다.\n새 게임을 시작할까요?",
    "セーブデータがあります。\n新しいゲームを始めますか？",
    "已有存檔。\n要開始新遊戲嗎？",
    "Hay una partida guardada.\n¿Empezar una nueva?",
    "Есть сохранённая игра.\nНачать новую игру?",
    "Há um jogo salvo.\nDeseja começar um novo?",
    "Spielstand vorhanden.\nNeues Spiel beginnen?",
    "Une partie est sauvegardée.\nNouvelle partie ?",
    "已有存档。\n要开始新游戏吗？",
    "C'è una partita salvata.\nVuoi iniziarne una nuova?",
    "มีเกมที่บันทึกไว้\nต้องการเริ่มเกมใหม่ไหม?",
    "Ada data simpanan.\nMulai permainan baru?",
    "Có dữ liệu đã lưu.\nBạn muốn chơi ván mới?",
    "सेव किया गया खेल मौजूद है।\nक्या नया खेल शुरू करें?",
    "Kayıtlı oyun var.\nYeni oyun başlatılsın mı?",
};

// Spider refuses to deal a new row while a column is empty.
const char* const nationWord_spaceDeckNotMove[kLanguages] = {
    "You must fill in the blanks",
    "빈 열을 먼저 채워야 합니다",
    "空いている列を埋めてください",
    "請先把空位補滿",
    "Llena las columnas vacías",
    "Заполните пустые колонки",
    "Preencha as colunas vazias",
    "Fülle die leeren Spalten",
    "Remplissez les colonnes vides",
    "请先填满空列",
    "Riempi le colonne vuote",
    "ต้องเติมคอลัมน์ว่างให้เต็มก่อน",
    "Isi dulu kolom yang kosong",
    "Hãy lấp đầy các cột trống",
    "पहले खाली कॉलम भरें",
    "Önce boş sütunları doldurun",
};

// Serves identifiers 17 and 18 in kTables, so an edit changes both messages. It asks about giving
// up alone and says nothing of what comes next; the two tables below cover restarting and starting
// anew.
const char* const nationWord_giveupNowGame[kLanguages] = {
    "Do you want to\nforfeit the game?",
    "게임을\n포기하시겠습니까?",
    "ゲームを\nギブアップしますか？",
    "要放棄\n這局遊戲嗎？",
    "¿Quieres abandonar\nla partida?",
    "Вы хотите\nпрервать игру?",
    "Deseja abandonar\na partida?",
    "Möchtest du das\nSpiel aufgeben?",
    "Voulez-vous\nabandonner la partie ?",
    "要放弃\n这局游戏吗？",
    "Vuoi abbandonare\nla partita?",
    "ต้องการ\nยอมแพ้เกมนี้ไหม?",
    "Apakah Anda ingin\nmenyerah?",
    "Bạn có muốn\nbỏ cuộc không?",
    "क्या आप यह खेल\nछोड़ना चाहते हैं?",
    "Oyunu bırakmak\nistiyor musunuz?",
};

// Giving up and playing again from the start. A translation has to speak of a restart and not of a
// new game, since nationWord_giveupNewGame asks that other question.
const char* const nationWord_giveupRetry[kLanguages] = {
    "Do you want to forfeit\nand restart the game?",
    "게임을 포기하고\n다시 시작할까요?",
    "ギブアップして\nやり直しますか？",
    "要放棄並\n重新開始這局嗎？",
    "¿Quieres abandonar y\nreiniciar la partida?",
    "Прервать игру и\nначать её заново?",
    "Deseja abandonar e\nreiniciar a partida?",
    "Aufgeben und das\nSpiel neu starten?",
    "Voulez-vous abandonner\net recommencer ?",
    "要放弃并\n重新开始这局吗？",
    "Vuoi abbandonare\ne ricominciare?",
    "ต้องการยอมแพ้และ\nเริ่มเกมนี้ใหม่ไหม?",
    "Menyerah dan mengulang\npermainan?",
    "Bạn muốn bỏ cuộc và\nchơi lại ván này?",
    "क्या आप यह खेल छोड़कर\nफिर से शुरू करना चाहते हैं?",
    "Oyunu bırakıp yeniden\nbaşlatılsın mı?",
};

// Counterpart of nationWord_giveupRetry: the current game is given up and a new one begins. It
// belongs to eNationWord_GiveupNewGame, the identifier from which kIdentifierCount is derived.
const char* const nationWord_giveupNewGame[kLanguages] = {
    "Do you want to\nforfeit and new game?",
    "게임을 포기하고\n새 게임을 시작할까요?",
    "ギブアップして\n新しいゲームを始めますか？",
    "要放棄並\n開始新遊戲嗎？",
    "¿Quieres abandonar y\nempezar otra partida?",
    "Прервать игру и\nначать новую?",
    "Deseja abandonar e\ncomeçar um novo jogo?",
    "Aufgeben und ein\nneues Spiel starten?",
    "Abandonner et lancer\nune nouvelle partie ?",
    "要放弃并\n开始新游戏吗？",
    "Vuoi abbandonare e\ngiocarne una nuova?",
    "ต้องการยอมแพ้และ\nเริ่มเกมใหม่ไหม?",
    "Menyerah dan memulai\npermainan baru?",
    "Bạn muốn bỏ cuộc và\nbắt đầu ván mới?",
    "क्या आप यह खेल छोड़कर\nनया खेल शुरू करना चाहते हैं?",
    "Oyunu bırakıp yeni\noyun başlatılsın mı?",
};

// The auto-complete question exists in nine languages only; the others use the
// English one, which comes first.
struct LanguageText {
    // Language index as in the header, 0 to 15. buildTexts uses it unchecked as an array index, so
    // it has to stay within that range.
    int language;
    const char* text;
};

const LanguageText nationWord_autoComplete[] = {
    {0, "Do you want to\nauto complete?"},
    {1, "자동완성을 원하십니까?"},
    {2, "自動補完よろしいて\u3099す?"},
    {4, "¿Quieres\nautocompletar?"},
    {5, "Вы хотите,\nчтобы автозаполнения?"},
    {6, "Voce\u0302 quer\nauto completo?"},
    {7, "Wollen Sie\nAuto-Vervollsta\u0308ndigen?"},
    {8, "Voulez-vous\nautomatique comple\u0300te?"},
    {9, "你想自動完成?"},
};

// Indexed by identifier; null where an identifier has no text.
constexpr int kIdentifierCount = eNationWord_GiveupNewGame + 1;
// The position is the identifier's numeric value, so entries cannot be reordered or dropped; an
// identifier without a table keeps its slot with a null. Two pairs share a table: 9 with 10, and
// 17 with 18. An identifier added after the last one needs kIdentifierCount to be derived from it,
// since that count fixes the length of this array and of the grid.
const char* const* const kTables[kIdentifierCount] = {
    nationWord_exit, // 0
    nullptr, // 1
    nationWord_notHint, // 2
    nationWord_dontMove, // 3
    nationWord_NotSpaceCell, // 4
    nullptr, // 5: the auto-complete set
    nationWord_networkError, // 6
    nationWord_enemyWaiting, // 7
    nullptr, // 8
    nationWord_enemyExit, // 9
    nationWord_enemyExit, // 10
    nationWord_multiInvited, // 11
    nationWord_timeOver, // 12
    nationWord_review, // 13
    nationWord_rematch, // 14
    nationWord_continueGame, // 15
    nationWord_spaceDeckNotMove, // 16
    nationWord_giveupNowGame, // 17
    nationWord_giveupNowGame, // 18
    nationWord_giveupRetry, // 19
    nationWord_giveupNewGame, // 20
};

using TextGrid = std::array<std::array<std::string, kLanguages>, kIdentifierCount>;

// Copies the texts into owned strings in two passes, the regular tables first and then the
// auto-complete set. Slots that neither pass fills stay empty strings, which is what
// nationWordText returns for identifiers 1 and 8.
TextGrid buildTexts()
{
    TextGrid grid;
    for (int word = 0; word < kIdentifierCount; ++word) {
        // Without this the inner loop would read through a null table pointer. Identifiers 1, 5
        // and 8 are skipped, and 5 is filled below.
        if (kTables[word] == nullptr)
            continue;
        for (int language = 0; language < kLanguages; ++language)
            grid[word][language] = kTables[word][language];
    }
    auto& autoComplete = grid[eNationWord_AutoComplete];
    // Fill first, overwrite second: in the other order the English text would wipe the
    // translations. Language 12 has no row and keeps the English question, while language 7 ends
    // up with the German one.
    autoComplete.fill(nationWord_autoComplete[0].text);
    for (const LanguageText& entry : nationWord_autoComplete)
        autoComplete[entry.language] = entry.text;
    return grid;
}

} // namespace

// Checks the identifier before the language, so an unknown word gives the empty text whatever the
// language is. Identifier 16 with language 7 gives "Fülle die leeren Spalten"; with language 16 or
// -1 it gives the English "You must fill in the blanks".
const std::string& nationWordText(_nationWord word, int languageIndex)
{
    // Built on first use so that callers running during static initialisation are safe.
    static const TextGrid texts = buildTexts();
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string none;
    // An enum variable can hold a number without a named value, for instance after a cast, so the
    // range is tested on the plain int before it indexes the grid.
    const int id = static_cast<int>(word);
    if (id < 0 || id >= kIdentifierCount)
        return none;
    if (languageIndex < 0 || languageIndex >= kLanguages)
        languageIndex = 0;
    return texts[id][languageIndex];
}
