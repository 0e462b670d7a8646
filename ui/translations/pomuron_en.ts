<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CMainFrame</name>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄ編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>言語(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰ</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Pomuron(&amp;P)</source>
        <translation>&amp;Pomuron</translation>
    </message>
    <message>
        <source>衝撃音</source>
        <translation>Impacts</translation>
    </message>
    <message>
        <source>電子音</source>
        <translation>Electronic</translation>
    </message>
    <message>
        <source>操作音</source>
        <translation>User Interface</translation>
    </message>
    <message>
        <source>動物</source>
        <translation>Animals</translation>
    </message>
    <message>
        <source>自然</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>機械</source>
        <translation>Machines</translation>
    </message>
</context>
<context>
    <name>CPomuronView</name>
    <message>
        <source>擬音</source>
        <translation>Sound word</translation>
    </message>
    <message>
        <source>再生時間</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>抑揚</source>
        <translation>Intonation</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>音の高さ</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>サンプリング周波数</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>サンプリングビット数</source>
        <translation>Sample width</translation>
    </message>
    <message>
        <source>8ビット</source>
        <translation>8 bits</translation>
    </message>
    <message>
        <source>16ビット</source>
        <translation>16 bits</translation>
    </message>
    <message>
        <source>11KHz</source>
        <translation>11.025 kHz</translation>
    </message>
    <message>
        <source>22KHz</source>
        <translation>22.05 kHz</translation>
    </message>
    <message>
        <source>44KHz</source>
        <translation>44.1 kHz</translation>
    </message>
    <message>
        <source>擬音の文字列</source>
        <translation>Sound word text</translation>
    </message>
    <message>
        <source>ひらがなかカタカナで擬音を入力します</source>
        <translation>Type the sound word in hiragana or katakana</translation>
    </message>
    <message>
        <source>擬音を作成する進み具合</source>
        <translation>Rendering progress</translation>
    </message>
</context>
<context>
    <name>FileMessage</name>
    <message>
        <source>通常のﾌｧｲﾙではありません。</source>
        <translation>Not a regular file.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙまたはﾌｫﾙﾀﾞが見つかりません。</source>
        <translation>No such file or folder.</translation>
    </message>
    <message>
        <source>ｱｸｾｽが拒否されました。</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>読み取り専用のﾌｧｲﾙ ｼｽﾃﾑです。</source>
        <translation>The file system is read-only.</translation>
    </message>
    <message>
        <source>ﾃﾞｨｽｸがいっぱいです。</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙが大きすぎます。</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名が長すぎます。</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙではなくﾌｫﾙﾀﾞです。</source>
        <translation>It is a folder, not a file.</translation>
    </message>
</context>
<context>
    <name>HelpManual</name>
    <message>
        <source>index.html</source>
        <translation>en/index.html</translation>
    </message>
</context>
<context>
    <name>KanaEdit</name>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>貼り付けた文字の %1 文字目「%2」はかなにできません</source>
        <translation>Character %1 of the pasted text, “%2”, cannot be converted to kana</translation>
    </message>
    <message>
        <source>「%1」の後の「%2」はかなにできません</source>
        <translation>“%2” after “%1” cannot be converted to kana</translation>
    </message>
    <message>
        <source>「%1」はかなにできません</source>
        <translation>“%1” cannot be converted to kana</translation>
    </message>
    <message>
        <source>%1 文字目「%2」はかなにできません</source>
        <translation>Character %1, “%2”, cannot be converted to kana</translation>
    </message>
</context>
<context>
    <name>SoundSetPanel</name>
    <message>
        <source>400 ms より短い音なので、音全体のラウドネスを示しています</source>
        <translation>Shorter than 400 ms: the loudness over the whole sound</translation>
    </message>
    <message>
        <source>名前にはタブや改行を使えず、# で始めることもできません。</source>
        <translation>A name cannot hold a tab or a line break, nor begin with #.</translation>
    </message>
    <message>
        <source>読めない行があります (%1 行目)。その行は保存してもそのまま残ります。</source>
        <translation>Some lines cannot be read (line %1). They stay as they are when the set is saved.</translation>
    </message>
    <message>
        <source>効果音セット</source>
        <translation>Sound Set</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>擬音</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>ピーク</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>ラウドネス</source>
        <translation>Loudness</translation>
    </message>
    <message>
        <source> (全体)</source>
        <translation> (whole)</translation>
    </message>
    <message>
        <source>音になりません</source>
        <translation>No sound</translation>
    </message>
    <message>
        <source>読めない擬音</source>
        <translation>Unreadable sound</translation>
    </message>
    <message>
        <source>読めない行</source>
        <translation>Unreadable line</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>効果音セット (*.pmrset)</source>
        <translation>Sound sets (*.pmrset)</translation>
    </message>
    <message>
        <source>セットを開く</source>
        <translation>Open Set</translation>
    </message>
    <message>
        <source>セットに名前を付けて保存</source>
        <translation>Save Set As</translation>
    </message>
    <message>
        <source>書き出す音がありません。先に音をセットに加えてください。</source>
        <translation>There are no sounds to export. Add sounds to the set first.</translation>
    </message>
    <message>
        <source>「%1」と「%2」はどちらも %3 に書き出されます。どちらかの名前を変えてください。何も書き出していません。</source>
        <translation>“%1” and “%2” would both be written to %3. Rename one of them. Nothing was exported.</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞ %1 を作れません。何も書き出していません。</source>
        <translation>Cannot create the folder %1. Nothing was exported.</translation>
    </message>
    <message>
        <source>効果音セットを書き出しています...</source>
        <translation>Exporting the sound set...</translation>
    </message>
    <message>
        <source>%1 個の音のうち %2 個をﾌｧｲﾙにして %3 に書き出しました。</source>
        <translation>%2 of %1 sounds were exported to %3.</translation>
    </message>
    <message>
        <source>途中で取り消したので、残りの音は書き出していません。</source>
        <translation>The export was canceled; the remaining sounds were not exported.</translation>
    </message>
    <message>
        <source>書き出せなかった音:</source>
        <translation>Sounds not exported:</translation>
    </message>
    <message>
        <source>%1 個の音は、音割れしないように目標のラウドネスより小さくしてあります。</source>
        <translation>%1 sounds were kept below the target loudness so that they do not clip.</translation>
    </message>
    <message>
        <source>すべて書き出す</source>
        <translation>Export All</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>「%1」(%2): %3</source>
        <translation>“%1” (%2): %3</translation>
    </message>
</context>
<context>
    <name>StatusPanes</name>
    <message>
        <source>ｶﾅ</source>
        <translation>KANA</translation>
    </message>
</context>
<context>
    <name>UiServices</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>参照(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>書き出す先のﾌｫﾙﾀﾞ(&amp;F):</source>
        <translation>&amp;Folder:</translation>
    </message>
    <message>
        <source>形式(&amp;M):</source>
        <translation>For&amp;mat:</translation>
    </message>
    <message>
        <source>ラウドネスをそろえる(&amp;L)</source>
        <translation>&amp;Level to Loudness</translation>
    </message>
    <message>
        <source>書き出す</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>書き出す先のﾌｫﾙﾀﾞ</source>
        <translation>Export Folder</translation>
    </message>
</context>
<context>
    <name>WaveformPanel</name>
    <message>
        <source>波形</source>
        <translation>Waveform</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>音の高さ</source>
        <translation>Pitch</translation>
    </message>
</context>
<context>
    <name>WindowCommands</name>
    <message>
        <source>新規作成(&amp;N)	Ctrl+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>新規にﾌｧｲﾙを作成</source>
        <translation>Create a new document</translation>
    </message>
    <message>
        <source>新規ﾌｧｲﾙ</source>
        <translation>New</translation>
    </message>
    <message>
        <source>開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>既存のﾌｧｲﾙを開く</source>
        <translation>Open an existing document</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)	Ctrl+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>作業中のﾌｧｲﾙを上書きして保存</source>
        <translation>Save the document to its file</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>作業中のﾌｧｲﾙを新しい名前で保存</source>
        <translation>Save the document under a new name</translation>
    </message>
    <message>
        <source>名前をつけて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>最近使ったﾌｧｲﾙ</source>
        <translation>Recent &amp;Files</translation>
    </message>
    <message>
        <source>指定のﾌｧｲﾙを開く</source>
        <translation>Open this file</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝの終了(&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示</source>
        <translation>Quit Pomuron, offering to save a changed document</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)	Ctrl+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>直前に行った動作を元に戻す</source>
        <translation>Undo the last edit</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)	Ctrl+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存</source>
        <translation>Cut the selection to the clipboard</translation>
    </message>
    <message>
        <source>切り取り</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ(&amp;C)	Ctrl+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存</source>
        <translation>Copy the selection to the clipboard</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)	Ctrl+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け</source>
        <translation>Paste the contents of the clipboard</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>すべて選択(&amp;A)	Ctrl+A</source>
        <translation>Select &amp;All	Ctrl+A</translation>
    </message>
    <message>
        <source>テキストを全て選択</source>
        <translation>Select the whole text</translation>
    </message>
    <message>
        <source>すべて選択</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>再生(&amp;P)	Ctrl+P</source>
        <translation>&amp;Play	Ctrl+P</translation>
    </message>
    <message>
        <source>編集中の擬音を再生する</source>
        <translation>Play the sound being edited</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止(&amp;S)	Ctrl+L</source>
        <translation>&amp;Stop	Ctrl+L</translation>
    </message>
    <message>
        <source>再生中の擬音を停止する</source>
        <translation>Stop the sound that is playing</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>すぐに再生する</source>
        <translation>Play &amp;Immediately</translation>
    </message>
    <message>
        <source>すぐに再生する</source>
        <comment>tooltip</comment>
        <translation>Play immediately</translation>
    </message>
    <message>
        <source>エディットをしたらすぐに再生する</source>
        <translation>Play the sound after every edit</translation>
    </message>
    <message>
        <source>Waveファイルに変換(&amp;W)	Ctrl+W</source>
        <translation>&amp;Export Sound...	Ctrl+W</translation>
    </message>
    <message>
        <source>Waveファイルに変換する</source>
        <translation>Export the sound as a WAV file</translation>
    </message>
    <message>
        <source>Waveファイルに変換</source>
        <translation>Export sound</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰ(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰの 表示/非表示</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰの表示切り替え</source>
        <translation>Toggle the toolbar</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰ(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え</source>
        <translation>Toggle the status bar</translation>
    </message>
    <message>
        <source>Pomuron のﾊﾞｰｼﾞｮﾝ情報(&amp;A)...</source>
        <translation>&amp;About Pomuron...</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示</source>
        <translation>Show the program&apos;s information, version and copyright</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>Pomuronの説明書を開く</source>
        <translation>Open the Pomuron manual</translation>
    </message>
    <message>
        <source>説明書を開く</source>
        <translation>Open the manual</translation>
    </message>
    <message>
        <source>波形</source>
        <translation>&amp;Waveform</translation>
    </message>
    <message>
        <source>波形の 表示/非表示</source>
        <translation>Show or hide the waveform</translation>
    </message>
    <message>
        <source>波形の表示切り替え</source>
        <translation>Toggle the waveform</translation>
    </message>
    <message>
        <source>前の設定に戻る(&amp;B)	Alt+Left</source>
        <translation>&amp;Back to the Previous Settings	Alt+Left</translation>
    </message>
    <message>
        <source>擬音の設定を一つ前に戻す</source>
        <translation>Go back to the sound&apos;s previous settings</translation>
    </message>
    <message>
        <source>前の設定に戻る</source>
        <translation>Previous settings</translation>
    </message>
    <message>
        <source>次の設定に進む(&amp;F)	Alt+Right</source>
        <translation>&amp;Forward to the Next Settings	Alt+Right</translation>
    </message>
    <message>
        <source>戻した擬音の設定を一つ先に進める</source>
        <translation>Go forward to the settings you went back from</translation>
    </message>
    <message>
        <source>次の設定に進む</source>
        <translation>Next settings</translation>
    </message>
    <message>
        <source>おまかせ(&amp;R)	Ctrl+R</source>
        <translation>Surprise &amp;Me	Ctrl+R</translation>
    </message>
    <message>
        <source>擬音と設定をおまかせで作る</source>
        <translation>Make up a new sound word and settings</translation>
    </message>
    <message>
        <source>おまかせ</source>
        <translation>Surprise me</translation>
    </message>
    <message>
        <source>ゆらす(&amp;Y)	Ctrl+Shift+R</source>
        <translation>&amp;Vary	Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>編集中の擬音を少しだけ変える</source>
        <translation>Change the current sound a little</translation>
    </message>
    <message>
        <source>ゆらす</source>
        <translation>Vary</translation>
    </message>
    <message>
        <source>ローマ字入力(&amp;J)	Ctrl+J</source>
        <translation>&amp;Romaji Input	Ctrl+J</translation>
    </message>
    <message>
        <source>英字キーで打ったローマ字をかなにする (Ctrl+J)</source>
        <translation>Turn romaji typed on the letter keys into kana (Ctrl+J)</translation>
    </message>
    <message>
        <source>ローマ字入力</source>
        <translation>Romaji input</translation>
    </message>
    <message>
        <source>カタカナで入力(&amp;K)</source>
        <translation>&amp;Katakana Input</translation>
    </message>
    <message>
        <source>ローマ字入力でカタカナにする</source>
        <translation>Type katakana with romaji input</translation>
    </message>
    <message>
        <source>カタカナで入力</source>
        <translation>Katakana input</translation>
    </message>
    <message>
        <source>サンプル(&amp;M)</source>
        <translation>Exa&amp;mples</translation>
    </message>
    <message>
        <source>サンプルの擬音を新しいﾌｧｲﾙとして開く</source>
        <translation>Open an example sound word as a new document</translation>
    </message>
    <message>
        <source>リンクをコピー(&amp;L)	Ctrl+Shift+C</source>
        <translation>Copy &amp;Link	Ctrl+Shift+C</translation>
    </message>
    <message>
        <source>聞いている音をリンクにしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存</source>
        <translation>Put the sound being heard on the clipboard as a link</translation>
    </message>
    <message>
        <source>リンクをコピー</source>
        <translation>Copy Link</translation>
    </message>
    <message>
        <source>リンクを開く(&amp;L)...	Ctrl+Shift+O</source>
        <translation>Open &amp;Link...	Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>リンクの音を新しい文書として開く</source>
        <translation>Open the sound of a link as a new document</translation>
    </message>
    <message>
        <source>リンクを開く</source>
        <translation>Open Link</translation>
    </message>
    <message>
        <source>セットに追加(&amp;D)	Ctrl+D</source>
        <translation>A&amp;dd to Set	Ctrl+D</translation>
    </message>
    <message>
        <source>聞いている音を効果音セットに加える</source>
        <translation>Add the sound being heard to the sound set</translation>
    </message>
    <message>
        <source>セットに追加</source>
        <translation>Add to set</translation>
    </message>
    <message>
        <source>セットを開く(&amp;T)...</source>
        <translation>Open Se&amp;t...</translation>
    </message>
    <message>
        <source>効果音セットのﾌｧｲﾙを開く</source>
        <translation>Open a sound set file</translation>
    </message>
    <message>
        <source>セットを開く</source>
        <translation>Open set</translation>
    </message>
    <message>
        <source>セットを保存(&amp;E)</source>
        <translation>Sav&amp;e Set</translation>
    </message>
    <message>
        <source>効果音セットを上書きして保存</source>
        <translation>Save the sound set</translation>
    </message>
    <message>
        <source>セットを保存</source>
        <translation>Save set</translation>
    </message>
    <message>
        <source>セットに名前を付けて保存(&amp;G)...</source>
        <translation>Sa&amp;ve Set As...</translation>
    </message>
    <message>
        <source>効果音セットを新しい名前で保存</source>
        <translation>Save the sound set with a new name</translation>
    </message>
    <message>
        <source>セットに名前を付けて保存</source>
        <translation>Save set as</translation>
    </message>
    <message>
        <source>効果音セット</source>
        <translation>So&amp;und Set</translation>
    </message>
    <message>
        <source>効果音セットの 表示/非表示</source>
        <translation>Show or hide the sound set</translation>
    </message>
    <message>
        <source>効果音セットの表示切り替え</source>
        <translation>Toggle the sound set</translation>
    </message>
    <message>
        <source>ゆらしてセットに追加(&amp;Z)...</source>
        <translation>Add Varia&amp;tions to Set...</translation>
    </message>
    <message>
        <source>聞いている音をゆらして、いくつか効果音セットに加える</source>
        <translation>Add some variations of the sound being heard to the sound set</translation>
    </message>
    <message>
        <source>ゆらしてセットに追加</source>
        <translation>Add variations to set</translation>
    </message>
    <message>
        <source>すべて書き出す(&amp;R)...</source>
        <translation>Expo&amp;rt All...</translation>
    </message>
    <message>
        <source>効果音セットの音をすべて、1 つずつﾌｧｲﾙに書き出す</source>
        <translation>Export every sound of the sound set, each into a file of its own</translation>
    </message>
    <message>
        <source>すべて書き出す</source>
        <translation>Export all</translation>
    </message>
</context>
<context>
    <name>text</name>
    <message>
        <source>擬音を作成できない文字列です</source>
        <translation>This text cannot be made into a sound</translation>
    </message>
    <message>
        <source>この設定では擬音を作成できません</source>
        <translation>No sound can be made with these settings</translation>
    </message>
    <message>
        <source>この文字は使えません</source>
        <translation>This character cannot be used</translation>
    </message>
    <message>
        <source>これ以上入力できません</source>
        <translation>The text box is full</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>%1 への変更を保存しますか?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>予期しないﾌｧｲﾙ形式です。</source>
        <translation>Unexpected file format.</translation>
    </message>
    <message>
        <source>pomu ﾌｧｲﾙ (*.pmr)</source>
        <translation>Pomuron documents (*.pmr)</translation>
    </message>
    <message>
        <source>すべてのﾌｧｲﾙ (*.*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 を開けません。</source>
        <translation>The file %1 cannot be opened.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 を保存できません。</source>
        <translation>The file %1 cannot be saved.</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>説明書ファイルが見つかりませんでした</source>
        <translation>The manual file was not found</translation>
    </message>
    <message>
        <source>説明書ファイルのあるパスが見つかりませんでした</source>
        <translation>The manual&apos;s folder was not found</translation>
    </message>
    <message>
        <source>説明書を開けません</source>
        <translation>The manual cannot be opened</translation>
    </message>
    <message>
        <source>Waveファイルに変換する</source>
        <translation>Export Sound</translation>
    </message>
    <message>
        <source>Waveファイル(*.wav)</source>
        <translation>WAV files (*.wav)</translation>
    </message>
    <message>
        <source>すべてのファイル(*.*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Waveファイルを作成できません</source>
        <translation>The WAV file cannot be written</translation>
    </message>
    <message>
        <source>サウンドデバイスを開けません。音は鳴りません</source>
        <translation>No sound device: nothing will be heard</translation>
    </message>
    <message>
        <source>Pomuronのﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Pomuron</translation>
    </message>
    <message>
        <source>かなで書いた擬音を効果音にするプログラム</source>
        <translation>Turns a kana sound word into a sound effect</translation>
    </message>
    <message>
        <source>Pomuron →「ローマ字入力」でかなに</source>
        <translation>Pomuron → Romaji Input makes them kana</translation>
    </message>
    <message>
        <source>オンにする</source>
        <translation>Turn On</translation>
    </message>
    <message>
        <source>擬音を作成できない文字列はゆらせません</source>
        <translation>There is nothing to vary: this text cannot be made into a sound</translation>
    </message>
    <message>
        <source>先頭の「%1」から先は読まれません</source>
        <translation>The leading “%1” and what follows are not read</translation>
    </message>
    <message>
        <source>「%1」の後の「%2」から先は読まれません</source>
        <translation>“%2” after “%1” and what follows are not read</translation>
    </message>
    <message>
        <source>リンクを開く</source>
        <translation>Open Link</translation>
    </message>
    <message>
        <source>リンク (ぴゅーん.1P30S7 のような文字列) かそのアドレス:</source>
        <translation>A link (a text such as ぴゅーん.1P30S7) or its address:</translation>
    </message>
    <message>
        <source>リンクの「%1」が読めません。</source>
        <translation>The link cannot be read at “%1”.</translation>
    </message>
    <message>
        <source>この設定はリンクにできません: %1</source>
        <translation>These settings cannot be made into a link: %1</translation>
    </message>
    <message>
        <source>いくつ作りますか?</source>
        <translation>How many?</translation>
    </message>
</context>
</TS>
