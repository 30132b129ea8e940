import java.util.Arrays;
import java.util.List;
import org.qorvane.Pinyin;
import org.qorvane.Query;
import org.qorvane.ReadingMode;

public class Initials {
  public static void main(String[] args) {
    System.out.println(Pinyin.initials("中国"));  // ZG
    System.out.println(Pinyin.code("中国", Pinyin.FULL_SYLLABLE, Pinyin.NO_LIMIT));  // ZHONGGUO
    System.out.println(Arrays.toString(Pinyin.initials(new String[] {"北京", "上海"})));  // [BJ, SH]
    System.out.println(Pinyin.initials("银行", ReadingMode.PHRASES));  // YH
    try (Query query = new Query("cqhg")) {
      System.out.println(query.filter(List.of("北京烤鸭", "重庆火锅")));  // [重庆火锅]
      System.out.println(query.match("😀重庆火锅"));  // MatchSpan[begin=2, end=6]
    }
  }
}
