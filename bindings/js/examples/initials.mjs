import qorvane from 'qorvane';

await qorvane.init();
console.log(qorvane.initials('中国'));                                 // ZG
console.log(qorvane.code('中国', { options: qorvane.FULL_SYLLABLE }));  // ZHONGGUO
console.log(qorvane.initials(['北京', '上海']));                        // [ 'BJ', 'SH' ]
console.log(qorvane.initials('银行', { readings: 'phrases' }));         // YH
console.log(qorvane.match('北京烤鸭', 'jky'));                          // [ 1, 4 ]
