use hotel
go
select 房号, 姓名 from 客人 where 备注 = 'GO'
print '完成'go
select 1
